/*
 * Adapts the shared CatWindow to newer Yaesu radios. Captions come from traits_.serial; each poll
 * tick sends the FB/FA and MD0 reads, and processdata passes each reply through yaesuv::decode
 * into the frequency, other-VFO and mode reports. Auto-information is sent off (AI0) when polling
 * starts and on (AI1) when it stops.
 */
#include "rig/links/yaesu/YaesuVWindow.h"

#include "rig/links/yaesu/YaesuVCat.h"

#include <QCheckBox>
#include <QComboBox>

namespace qv::rig {

YaesuVWindow::YaesuVWindow(int index, RigContext& context, Services services, QWidget* parent)
    : CatWindow(index, context, std::move(services), parent)
{
}

QString YaesuVWindow::shownName() const
{
    QString name = rigNameCaption();
    // Every occurrence of "YAESU", in any case, is removed from the caption.
    name.remove(QStringLiteral("YAESU"), Qt::CaseInsensitive);
    return name;
}

QString YaesuVWindow::openCaption() const
{
    const QString number = QString::fromLatin1(traits_.serial.captionName);
    if (rigModelName_.isEmpty())
        return number + QStringLiteral(" on Com ") + QString::number(port());
    return number + QLatin1Char(' ') + shownName() + QStringLiteral(" on Com ") + QString::number(port());
}

QString YaesuVWindow::errorCaption() const
{
    return QString::fromLatin1(traits_.serial.captionName) + QLatin1Char(' ') + shownName()
           + QString::fromLatin1(traits_.serial.portError)
           + QString::number(port());
}

void YaesuVWindow::InitRig()
{
    // When the link cannot send, no name is trimmed and no command is queued.
    if (!link_.canSend())
        return;
    rigModelName_ = rigModelName_.trimmed();
    if (traits_.serial.trimsId)
        rigModelId_ = rigModelId_.trimmed();
    beginSequence();
    // EnablePolling does nothing until FormLoaded is set.
    EnablePolling(chkEnablePolling_->isChecked());
    EnquireFreq();
    delay();
    EnquireMode();
    endSequence();
    if (link_.portOpen())
        setWindowTitle(openCaption());
}

void YaesuVWindow::EnablePolling(bool on)
{
    if (!FormLoaded || !link_.canSend())
        return;
    if (on) {
        send(QStringLiteral("AI0"));
        // AI0 is queued before the timer starts, so the first poll's replies are not mixed with
        // unasked reports.
        startPolling(pollPeriod(cmbPollingPeriod_->currentText()));
    } else {
        stopPolling();
        send(QStringLiteral("AI1"));
    }
}

void YaesuVWindow::pollTick()
{
    beginSequence();
    EnquireFreq();
    // Whether a pause separates the two reads depends on the model's traits.
    if (traits_.serial.pauseInPoll)
        delay();
    EnquireMode();
    endSequence();
}

void YaesuVWindow::pollingClicked(bool on)
{
    // Models whose poll box does not run InitRig only switch polling and the AI state.
    if (!traits_.serial.pollBoxRunsInit) {
        EnablePolling(on);
        return;
    }
    if (on)
        startPolling(pollPeriod(cmbPollingPeriod_->currentText()));
    else
        stopPolling();
    // InitRig then calls EnablePolling with the box's state, which sends AI0 or AI1 again to match
    // it.
    InitRig();
}

void YaesuVWindow::processdata(const QString& reply)
{
    const yaesuv::Report r = yaesuv::decode(reply);
    // A reply decode does not know does not mark the link as heard.
    if (!r.known)
        return;
    link_.heard();
    if (r.vfoA)
        reportFrequency(*r.vfoA);
    if (r.vfoB)
        reportOtherVfo(*r.vfoB);
    if (r.mode)
        reportMode(*r.mode);
}

void YaesuVWindow::EnquireFreq()
{
    if (!link_.canSend() || !FormLoaded)
        return;
    beginSequence();
    // Both VFOs are read in one sequence, FB before FA; the FA reply sets the main display.
    send(QStringLiteral("FB"), true, LineKind::ReadFreq);
    send(QStringLiteral("FA"), true, LineKind::ReadFreq);
    endSequence();
}

void YaesuVWindow::EnquireMode()
{
    if (link_.canSend())
        send(QStringLiteral("MD0"), true, LineKind::ReadMode);
}

void YaesuVWindow::sendfreq(const QString& hz)
{
    if (link_.canSend())
        send(QStringLiteral("FA") + yaesuv::frequencyText(rigModelId_.trimmed(), hz), false, LineKind::SetFreq);
}

void YaesuVWindow::sendFrequency() { sendfreq(yaesuv::eightDigitHz(freq_)); }

void YaesuVWindow::SendMode(const QString& mode)
{
    if (!link_.canSend())
        return;
    beginSequence();
    // The mode is read back after a pause, so the label shows what the radio took.
    send(QStringLiteral("MD0") + yaesuv::modeDigit(mode), false, LineKind::SetMode);
    delay();
    EnquireMode();
    endSequence();
}

void YaesuVWindow::vfoAB()
{
    lblInfo_->clear();
    if (!link_.portOpen())
        return;
    beginSequence();
    // SV is sent, then both VFOs and the mode are read back so the display follows the radio.
    send(QStringLiteral("SV"));
    EnquireFreq();
    delay();
    EnquireMode();
    endSequence();
}

void YaesuVWindow::restoreLinkKeys()
{
    // Trimmed before the base restore, so that code works with names without surrounding spaces.
    rigModelName_ = rigModelName_.trimmed();
    rigModelId_ = rigModelId_.trimmed();
    CatWindow::restoreLinkKeys();
}

void YaesuVWindow::modelFound(const RigModel&)
{
    if (link_.portOpen())
        setWindowTitle(openCaption());
}

} // namespace qv::rig
