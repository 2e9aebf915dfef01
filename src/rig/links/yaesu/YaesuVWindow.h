#pragma once

#include "rig/links/cat/CatWindow.h"

namespace qv::rig {

// Yaesu V #1 to #3 (the newer Yaesu radios): the frame over the
// ";"-terminated link, both VFOs and the mode read by the poll timer or
// reported by the radio itself.
class YaesuVWindow : public CatWindow {
    Q_OBJECT
public:
    YaesuVWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    // RigWindow
    void sendFrequency() override;
    void SendMode(const QString& mode) override;

    // "FA" with the Hz text (a "0" in front for the nine-digit models).
    void sendfreq(const QString& hz);
    void EnablePolling(bool on);

protected:
    void InitRig() override;
    void processdata(const QString& reply) override;
    void pollTick() override;
    void pollingClicked(bool on) override;
    QString openCaption() const override;
    QString errorCaption() const override;
    void EnquireFreq() override;
    void EnquireMode() override;
    void vfoAB() override;
    void restoreLinkKeys() override;
    void modelFound(const RigModel& model) override;

private:
    QString shownName() const;
};

} // namespace qv::rig
