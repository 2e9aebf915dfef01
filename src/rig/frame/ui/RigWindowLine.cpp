// The rig window's port device box and what the window shows of its line: a
// line lost, a rig that does not answer, a display no longer confirmed.
#include "rig/frame/ui/RigWindowFrame.h"

#include "rig/frame/RigContext.h"
#include "rig/frame/ui/PortDeviceBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabWidget>

namespace qv::rig {

void RigWindowFrame::showPortDevices(int port)
{
    cmbComDevice_->showDevices(serialDevices(), portDevice(port));
}

void RigWindowFrame::onDeviceChosen(const QString& path)
{
    const QString& device = path;
    bool ok = false;
    const int port = txtComport_->text().trimmed().toInt(&ok);
    if (!ok || port < 1) {
        lblInfo_->setText(tr("Choose a Com port first"));
        return;
    }
    // Enter on a listed device also picks it: one open is enough.
    if (device == portDevice(port) && portOpen())
        return;
    QString why;
    if (!setPortDevice(port, device, &why)) {
        lblInfo_->setText(why);
        return;
    }
    lblInfo_->clear();
    setCommport(port);
}

void RigWindowFrame::showPortFailure(const QString& why)
{
    lblInfo_->setText(why);
    portFailureShown_ = why;
    showPortError();
}

void RigWindowFrame::portOpenedClearsFailure()
{
    if (!portFailureShown_.isEmpty() && lblInfo_->text() == portFailureShown_)
        lblInfo_->clear();
    portFailureShown_.clear();
}

void RigWindowFrame::setStale(bool stale)
{
    if (stale_ == stale)
        return;
    stale_ = stale;
    paintDisplays(displaysActive_);
}

void RigWindowFrame::lineLost(const QString& why)
{
    rigSilent();
    // The port settings in view, so the operator can open it again.
    showPortFailure(why);
}

void RigWindowFrame::rigSilent()
{
    setStale(true);
    // What the log would take from this rig is gone; another window's values
    // stand.
    if (context_.handedOverBy == traits_.index) {
        context_.RigFreq = 0;
        context_.RigLogFreq = 0;
    }
}

void RigWindowFrame::rigAnswered()
{
    setStale(false);
    handOverFrequency();
}

} // namespace qv::rig
