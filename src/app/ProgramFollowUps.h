#pragma once

#include "entry/EntryServices.h"

namespace qv {

// What follows a save in the running program. Each step belongs to the
// subsystem that owns it; that subsystem's wiring sets its member here to its
// own QsoFollowUps, which overrides only the step it serves. A member left unset
// is a step whose subsystem is not part of the program yet: it does nothing.
class ProgramFollowUps : public QsoFollowUps {
public:
    QsoFollowUps* rig = nullptr;       // rig text for the QSO record
    QsoFollowUps* uploads = nullptr;   // real-time uploads
    QsoFollowUps* map = nullptr;       // great-circle line on the dynamic map
    QsoFollowUps* remote = nullptr;    // remote log database copy
    QsoFollowUps* udp = nullptr;       // hand-over to other copies
    QsoFollowUps* keyer = nullptr;     // contest message after a save

    QString rigAddDataText() const override { return rig ? rig->rigAddDataText() : QString(); }
    bool rigAddDataToUser() const override { return rig && rig->rigAddDataToUser(); }
    double rigLogFreq() const override { return rig ? rig->rigLogFreq() : 0; }
    void dropRigLogFreq() override { if (rig) rig->dropRigLogFreq(); }
    void eqslUpload(const QsoValues& q) override { if (uploads) uploads->eqslUpload(q); }
    void hrdLogUpload(const QsoValues& q) override { if (uploads) uploads->hrdLogUpload(q); }
    void qrzLogUpload(const QsoValues& q) override { if (uploads) uploads->qrzLogUpload(q); }
    void hamQthUpload(const QsoValues& q) override { if (uploads) uploads->hamQthUpload(q); }
    void qslDeskUpload(const QsoValues& q) override { if (uploads) uploads->qslDeskUpload(q); }
    void clubLogUpload(const QsoValues& q) override { if (uploads) uploads->clubLogUpload(q); }
    bool mapPageLoaded() const override { return map && map->mapPageLoaded(); }
    void mapLine(const QsoValues& q, QString& dxLocator) override { if (map) map->mapLine(q, dxLocator); }
    bool remoteCopyOn() const override { return remote && remote->remoteCopyOn(); }
    bool remoteCopy(const QsoValues& q) override { return remote ? remote->remoteCopy(q) : true; }
    bool remoteCopyPending() const override { return remote && remote->remoteCopyPending(); }
    bool remoteLoadCheck(const QString& log) override { return remote ? remote->remoteLoadCheck(log) : true; }
    QString remoteTarget() const override { return remote ? remote->remoteTarget() : QString(); }
    bool udpHandOverReady() const override { return udp && udp->udpHandOverReady(); }
    void udpHandOver(const QsoValues& q) override { if (udp) udp->udpHandOver(q); }
    bool keyerContestReady() const override { return keyer && keyer->keyerContestReady(); }
    void keyerContestMessage() override { if (keyer) keyer->keyerContestMessage(); }
};

} // namespace qv
