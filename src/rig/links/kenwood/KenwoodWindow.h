#pragma once

#include "rig/links/cat/CatWindow.h"

namespace qv::rig {

// Kenwood #1 and #2 (Kenwood radios and the Elecraft K2, K3 and KX3): the
// frame over the ";"-terminated link, auto-information or "IF;" polling, and
// the one-minute re-initialisation.
class KenwoodWindow : public CatWindow {
    Q_OBJECT
public:
    KenwoodWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    // RigWindow
    void sendFrequency() override;
    void SendMode(const QString& mode) override;

    // FA or FB (by the VFO in use) with eleven digits of Hz; no read-back.
    void sendfreq(const QString& hz11);
    bool vfoBSelected() const { return VfoBSelected; }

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
    void storeLinkKeys() override;
    void releasePort() override;

private:
    void fixedPollingClicked(bool on);
    void showFmAm(bool shown);
    bool elecraftForVfo() const;
    QString number() const;

    bool VfoBSelected = false;
    QTimer Timer1;
    QCheckBox* chkFixedPolling_ = nullptr;
};

} // namespace qv::rig
