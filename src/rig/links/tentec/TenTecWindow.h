#pragma once

#include "rig/frame/ui/PollingPage.h"
#include "rig/links/serial/PolledLinkWindow.h"
#include "rig/links/tentec/TenTecLink.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv::rig {

// The Ten-Tec window: the Orion and the OMNI-VII over a serial port, the
// Pegasus through two exchange files in a folder (`pegasus.in` written for
// each command, `pegasus.out` read on each poll).
class TenTecWindow : public PolledLinkWindow {
    Q_OBJECT
public:
    TenTecWindow(int index, RigContext& context, Services services, QWidget* parent = nullptr);

    TenTecLink& link() { return link_; }
    int intRigType = 1;
    bool PegasusMode = false;
    bool pegasusOutMissing_ = false;   // told that pegasus.out is not there

    // RigWindow
    void sendFrequency() override { sendfreq(freq_); }
    void SendMode(const QString& mode) override;
    bool fileTransport() const override { return PegasusMode; }
    void SendFile(const QString& freq, const QString& mode) override;

    void sendfreq(double unused);
    void Polling(bool on);
    void setPollingPeriod(double ms) { polling_->setPeriod(ms); }
    void INIT();
    // "USB", "SSB" and "LSB" become the sideband of `Freq`; others stay.
    QString USBLSB(const QString& mode) const;
    // The exchange folder as typed, without a trailing separator.
    QString pegasusFolder() const;

protected:
    void setCommport(int port) override;
    void EnquireFreq() override {}
    void EnquireMode() override {}
    void releasePort() override;
    bool portOpen() const override { return PegasusMode || link_.portOpen(); }
    void vfoAB() override;
    void initialize() override { INIT(); }
    void applyModel() override;
    void restoreLinkKeys() override;
    void storeLinkKeys() override;
    void linkOpened() override;
    void portFailed(const QString& why) override;
    void portLost(const QString& why) override;
    QString openCaption() const override;

private:
    void setRigType();
    void pollTick();
    void GetFile();

    TenTecLink link_;
    PollingPage* polling_ = nullptr;
    QLineEdit* txtPegasusFPath_ = nullptr;
    QRadioButton* optPegasus_ = nullptr;
    QPushButton* Command14_ = nullptr;   // "INIT"
};

} // namespace qv::rig
