#pragma once

#include "rig/frame/ui/RigWindowFrame.h"
#include "rig/links/flrig/FlrigLink.h"

#include <QStringList>
#include <QTimer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv::rig {

// FLRig #1 and #2: the frame over FLRig's XML-RPC server instead of a port.
// The connection set-up asks FLRig for its version and transceiver; the poll
// timer reads frequency and mode; while FLRig does not answer, the timer
// retries the set-up every 12 s and gives up after the fourth failure.
class FlrigWindow : public RigWindowFrame {
    Q_OBJECT
public:
    FlrigWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    FlrigLink& link() { return link_; }

    // RigWindow
    void sendFrequency() override;
    void sendFrequencyWithMode(double hz, const QString& mode) override { sendfreq(hz, mode); }
    void delay() override {}
    void SendMode(const QString& mode) override;

    // rig.set_vfo with the Hz, then rig.set_mode; the window's status line
    // says when FLRig did not take one.
    void sendfreq(double hz, const QString& mode);
    void INIT();
    void PollALL();

protected:
    void setCommport(int port) override { (void)port; }
    void loadRigSettings() override {}
    void EnquireFreq() override { PollALL(); }
    void EnquireMode() override {}
    void releasePort() override;
    bool portOpen() const override { return link_.FlrigConnected(); }
    void vfoAB() override;
    void initialize() override;
    void applyModel() override {}
    void modelChosen(const QString& id) override { (void)id; }
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void loadFinished() override { INIT(); }
    void traceTraffic(bool on) override { traffic_ = on; }

private:
    void tick();
    void setLamp(const QString& colour);
    void restartTimer(int ms);
    QString number() const;
    int pollPeriod() const;
    void applyAddress();
    // A setting call whose failure is told in lblInfo ("what": the value as
    // said there), with the others of the same tune; newSettings() starts a tune.
    void newSettings();
    void sendSetting(const QString& method, const QVariant& value, const QString& what);

    FlrigLink link_;
    QTimer Timer1;
    int InitFailCount = 0;
    int PollFailCount = 0;
    bool initOut_ = false;
    bool pollOut_ = false;
    bool traffic_ = false;
    QString lamp_ = QStringLiteral("white");
    QStringList notTaken_;
    QLineEdit* txtURL_ = nullptr;
    QLineEdit* txtPort_ = nullptr;
    QComboBox* cmbPollPeriod_ = nullptr;
    QCheckBox* chkEnablePolling_ = nullptr;
    QLabel* PollingLED_ = nullptr;
};

} // namespace qv::rig
