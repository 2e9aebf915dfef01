#pragma once

#include "rig/frame/ui/PollingPage.h"
#include "rig/links/serial/PolledLinkWindow.h"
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
class YaesuOldWindow : public PolledLinkWindow {
    Q_OBJECT
public:
    YaesuOldWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    YaesuOldLink& link() { return link_; }
    int intRigType = 0;

    // RigWindow
    void sendFrequency() override;
    void SendMode(const QString& mode) override;
    int rigType() const override { return intRigType; }
    void setPolling(bool on) override { Polling(on); }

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
    void EnquireFreq() override {}
    void EnquireMode() override {}
    void releasePort() override;
    void vfoAB() override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void linkOpened() override;
    void portFailed(const QString& why) override;
    void portLost(const QString& why) override;
    QString openCaption() const override;

private:
    void applyRigType(int type);
    void sendFrequencyBlock(double mhz);
    void pollTick();
    // "#1 Yaesu " and the model name without "Yaesu".
    QString prefix() const;
    QString modelPart() const;
    // The caption of an operation that found the port closed.
    void portNotOpen(const QString& suffix);

    YaesuOldLink link_;
    PollingPage* polling_ = nullptr;
    QPushButton* Command14_ = nullptr;   // "INIT"
    bool FT767PollToggle = false;
};

} // namespace qv::rig
