#pragma once

#include "rig/frame/ui/RigWindowFrame.h"

#include <memory>

class QPushButton;

namespace qv {
class OmniRigEngine;
class OmniRigRig;
} // namespace qv

namespace qv::rig {

// The OmniRig window: the radio through the OmniRig engine, which owns the
// port. The window attaches to the engine's rig 1 or rig 2, reads the rig
// when the engine tells of a change (and on activation), and writes
// frequency, mode and the VFO to it. No timer, no port of its own.
class OmniRigWindow : public RigWindowFrame {
    Q_OBJECT
public:
    OmniRigWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);
    ~OmniRigWindow() override;

    // RigWindow
    void sendFrequency() override { sendfreq(freq_ * 1000000.0); }
    void SendMode(const QString& mode) override;
    void delay() override {}

    void sendfreq(double hz);
    void openOmniRig();
    void selectOmniRig(int number);
    void readOmniRig();
    void releaseOmniRig();
    int SelectedRigNumber = 0;

protected:
    void setCommport(int) override {}
    void loadRigSettings() override {}
    void EnquireFreq() override { readOmniRig(); }
    void EnquireMode() override { readOmniRig(); }
    void releasePort() override { releaseOmniRig(); }
    bool portOpen() const override { return SelectedRig != nullptr; }
    void vfoAB() override;
    void initialize() override { selectOmniRig(1); }
    void applyModel() override {}
    void modelChosen(const QString&) override {}
    void loadFinished() override { openOmniRig(); }
    bool event(QEvent* e) override;

private:
    void showOmniRigStatus();

    std::unique_ptr<OmniRigEngine> OmniRigEngine_;
    OmniRigRig* SelectedRig = nullptr;
    QPushButton* Command19_ = nullptr;   // "OmniRig #2"
    QPushButton* Command18_ = nullptr;   // "Configure"
};

} // namespace qv::rig
