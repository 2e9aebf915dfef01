#pragma once

#include "rig/frame/ui/PollingPage.h"
#include "rig/frame/ui/RigWindowFrame.h"
#include "rig/links/yaesuold/YaesuOldLink.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv::rig {

// Yaesu #1 and #2: the frame over the older radios' five-byte CAT. The model
// name decides the rig type; a timer asks for the radio's status and the
// reply of the type's length is decoded. Every command stops polling, sends
// and restarts it, throwing away what the radio said meanwhile.
class YaesuOldWindow : public RigWindowFrame {
    Q_OBJECT
public:
    YaesuOldWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    YaesuOldLink& link() { return link_; }
    int intRigType = 0;

    // RigWindow
    void sendFrequency() override;
    void SendMode(const QString& mode) override;
    void delay() override;
    void pauseFor(double cycles) override;
    int rigType() const override { return intRigType; }
    void setPolling(bool on) override { Polling(on); }
    void beginSequence() override { link_.beginSequence(); }
    void endSequence() override { link_.endSequence(); }

    // The set-frequency operations, chosen by rig type.
    void sendfreq(double mhz);
    void SendFreq1000(double mhz) { sendFrequencyBlock(mhz); }
    void SendFreq1000D(double mhz) { sendFrequencyBlock(mhz); }
    void SendFreq9(double mhz) { sendFrequencyBlock(mhz); }
    void SendFreq7(double mhz);
    void INIT();
    void Polling(bool on);
    void setPollingPeriod(double ms) { polling_->setPeriod(ms); }

protected:
    void setCommport(int port) override;
    void loadRigSettings() override;
    void EnquireFreq() override {}
    void EnquireMode() override {}
    void releasePort() override;
    bool portOpen() const override { return link_.portOpen(); }
    void vfoAB() override;
    void initialize() override;
    void applyModel() override;
    void modelChosen(const QString& id) override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    QStringList serialDevices() const override;
    QString portDevice(int port) const override;
    bool setPortDevice(int port, const QString& path, QString* why) override;
    void traceTraffic(bool on) override { link_.setTrafficWanted(on); }

private:
    void portOpened(bool ok, const QString& error);
    void portFailed(const QString& why);
    void portLost(const QString& why);
    void applyRigType(int type);
    void sendFrequencyBlock(double mhz);
    void pollTick();
    // "#1 Yaesu " and the model name without "Yaesu".
    QString prefix() const;
    QString modelPart() const;
    QString openCaption() const;
    // The caption of an operation that found the port closed.
    void portNotOpen(const QString& suffix);

    YaesuOldLink link_;
    PollingPage* polling_ = nullptr;
    QPushButton* Command14_ = nullptr;   // "INIT"
    bool FT767PollToggle = false;
    int port_ = 0;
};

} // namespace qv::rig
