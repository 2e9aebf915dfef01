/*
 * Drives a Kenwood or Elecraft radio over the CAT frame. InitRig either turns the radio's own
 * reports off and starts "IF" polling, or asks for the model's auto-information and reads
 * frequency and mode once. Every reply passes through kenwood::decode in processdata, which
 * applies VFO, frequency and mode. A second, one-minute timer re-runs InitRig while "Enable
 * Init.Poll" is checked. That option and ordinary polling clear each other, and the option's state
 * is kept under the FixedPolling key.
 */
#include "rig/links/kenwood/KenwoodWindow.h"

#include "rig/frame/HandOver.h"
#include "rig/links/kenwood/KenwoodCat.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qv::rig {

namespace {

constexpr int kFixedPollMs = 60000;

} // namespace

KenwoodWindow::KenwoodWindow(int index, RigContext& context, Services services, QWidget* parent)
    : CatWindow(index, context, std::move(services), parent)
{
    chkFixedPolling_ = new QCheckBox(QStringLiteral("Enable Init.Poll (interval 1 minute)"), pollPage_);
    chkFixedPolling_->setObjectName(QStringLiteral("chkFixedPolling"));
    // Only a grid layout receives the box, on row 1 across two columns; with another layout it
    // gets no place.
    if (auto* grid = qobject_cast<QGridLayout*>(pollPage_->layout()))
        grid->addWidget(chkFixedPolling_, 1, 0, 1, 2);
    connect(chkFixedPolling_, &QCheckBox::clicked, this, [this](bool on) { fixedPollingClicked(on); });

    Timer1.setInterval(kFixedPollMs);
    // The timer does nothing before the form has loaded, with the port closed or with the box
    // cleared, so a running timer alone sends nothing.
    connect(&Timer1, &QTimer::timeout, this, [this] {
        // The minute's re-initialisation is what "Enable Init.Poll" asks for.
        if (FormLoaded && link_.portOpen() && chkFixedPolling_->isChecked())
            InitRig();
    });
}

QString KenwoodWindow::number() const
{
    // The window's number text without its colon, set directly before the name in both captions.
    return QString::fromLatin1(traits_.numberText).remove(QLatin1Char(':'));
}

QString KenwoodWindow::openCaption() const
{
    // Before a model name is known the caption says "Kenwood".
    const QString name = rigModelName_.isEmpty() ? QStringLiteral("Kenwood") : rigNameCaption();
    return number() + name + QStringLiteral(" on Com ") + QString::number(port());
}

QString KenwoodWindow::errorCaption() const
{
    return number() + rigNameCaption() + QStringLiteral(" - Error on Com Port: ") + QString::number(port());
}

void KenwoodWindow::showFmAm(bool shown)
{
    modeButtons_[2]->setVisible(shown);   // FM
    modeButtons_[4]->setVisible(shown);   // AM
}

void KenwoodWindow::InitRig()
{
    if (!link_.canSend())
        return;
    // Nothing goes out unless the link can send; the title shows the open caption only while the
    // port is really open.
    if (link_.portOpen())
        setWindowTitle(openCaption());
    const int period = pollPeriod(cmbPollingPeriod_->currentText());
    beginSequence();
    // Polling needs both the box and a period above 200; a shorter period falls back to
    // auto-information.
    if (chkEnablePolling_->isChecked() && period > 200) {
        // Polling: the radio's own reports off; the next tick reads it.
        send(QStringLiteral("AI0"));
        showFmAm(false);
        delay();
        startPolling(period);
        // Polling and the one-minute re-initialisation exclude each other.
        Timer1.stop();
    } else {
        send(kenwood::autoInformation(rigModelId_));
        // AI1 or AI2 by model; an Elecraft id keeps the FM and AM buttons hidden.
        showFmAm(!kenwood::isElecraftId(rigModelId_));
        delay();
        EnquireFreq();
        delay();
        EnquireMode();
    }
    endSequence();
}

// One IF read serves as both the frequency and the mode read, since decode takes both, and the
// VFO, from it.
void KenwoodWindow::pollTick() { send(QStringLiteral("IF"), true, LineKind::ReadFreq | LineKind::ReadMode); }

void KenwoodWindow::pollingClicked(bool on)
{
    if (on) {
        startPolling(pollPeriod(cmbPollingPeriod_->currentText()));
        // setChecked does not emit clicked, so fixedPollingClicked does not run here; InitRig's
        // polling branch stops the minute timer instead, and otherwise the cleared box keeps it
        // idle.
        chkFixedPolling_->setChecked(false);
        setIni(QStringLiteral("FixedPolling"), QStringLiteral("0"));
    } else {
        stopPolling();
    }
    // InitRig runs either way, so turning polling off brings the auto-information set-up back.
    InitRig();
}

void KenwoodWindow::fixedPollingClicked(bool on)
{
    setIni(QStringLiteral("FixedPolling"), on ? QStringLiteral("1") : QStringLiteral("0"));
    if (on) {
        chkEnablePolling_->setChecked(false);
        // Starting the minute does not re-initialise now; the first InitRig comes a minute later.
        Timer1.start();
        stopPolling();
    } else {
        Timer1.stop();
    }
}

void KenwoodWindow::processdata(const QString& reply)
{
    const kenwood::Report r = kenwood::decode(reply);
    // Replies of other names don't count as hearing the radio and change nothing.
    if (!r.known)
        return;
    link_.heard();
    if (r.vfoB)
        VfoBSelected = *r.vfoB;
    if (r.mhz)
        reportFrequency(*r.mhz);
    if (r.mode)
        reportMode(*r.mode);
}

void KenwoodWindow::EnquireFreq()
{
    // FB while VFO B is in use, else FA; the answer comes back through processdata.
    if (link_.canSend())
        send(kenwood::readFrequency(VfoBSelected), true, LineKind::ReadFreq);
}

void KenwoodWindow::EnquireMode()
{
    if (link_.canSend())
        send(QStringLiteral("MD"), true, LineKind::ReadMode);
}

void KenwoodWindow::sendfreq(const QString& hz11)
{
    if (link_.canSend())
        send(kenwood::setFrequency(VfoBSelected, hz11), false, LineKind::SetFreq);
}

void KenwoodWindow::sendFrequency() { sendfreq(kenwood::elevenDigitHz(freq_)); }

void KenwoodWindow::SendMode(const QString& mode)
{
    if (!link_.canSend())
        return;
    beginSequence();
    // An unknown mode sends "MD0"; the mode is read back after the delay.
    send(QStringLiteral("MD") + kenwood::modeDigit(mode), false, LineKind::SetMode);
    delay();
    EnquireMode();
    endSequence();
}

bool KenwoodWindow::elecraftForVfo() const
{
    // By name or by id as the traits choose; the test is a case-insensitive "Elecraft" substring,
    // so an id such as "TS/ELECRAFTK3" passes too.
    return traits_.serial.elecraftByName ? kenwood::isElecraftName(rigModelName_)
                                                       : kenwood::isElecraftName(rigModelId_);
}

void KenwoodWindow::vfoAB()
{
    lblInfo_->clear();
    // Needs an open port, not just a link that can send.
    if (!link_.portOpen())
        return;
    // The current frequency goes to the other-VFO display before the switch.
    OtherVFO_->setText(vfoDisplayText(freq_));
    VfoBSelected = !VfoBSelected;
    beginSequence();
    // Elecraft radios are told the VFO with FR1 or FR0; other radios get no switching command, and
    // the window reads the newly chosen VFO with FB or FA.
    if (elecraftForVfo())
        send(VfoBSelected ? QStringLiteral("FR1") : QStringLiteral("FR0"));
    else
        EnquireFreq();
    delay();
    EnquireMode();
    endSequence();
}

void KenwoodWindow::restoreLinkKeys()
{
    // A stored "Enable Init.Poll" runs its click: polling off, the minute on.
    const bool fixed = TextToBoolean(ini(QStringLiteral("FixedPolling")));
    chkFixedPolling_->setChecked(fixed);
    if (fixed)
        Timer1.start();
    CatWindow::restoreLinkKeys();
    // The base restore may check Enable Polling again; a stored Init.Poll wins and clears it, and
    // setChecked runs no click handler.
    if (fixed && chkEnablePolling_->isChecked())
        chkEnablePolling_->setChecked(false);
}

void KenwoodWindow::releasePort()
{
    // The minute timer stops together with the port.
    Timer1.stop();
    CatWindow::releasePort();
}

void KenwoodWindow::storeLinkKeys()
{
    CatWindow::storeLinkKeys();
    // Stored as "1" or "0", the text that TextToBoolean reads back in restoreLinkKeys.
    setIni(QStringLiteral("FixedPolling"), chkFixedPolling_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace qv::rig
