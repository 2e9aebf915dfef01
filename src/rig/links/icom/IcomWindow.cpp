/*
 * Window for an Icom radio that joins the form to IcomLink and, in the third window (index 2), to
 * a CommanderBridge. The address, model id and delay cycles are copied from the form into the link
 * before a port opens and before each send. Frequency and mode reports from the link go to
 * showFrequency and showMode. enquireOnOpen_ is set by initialize, by restoreLinkKeys and by
 * setCommport when the display is stale; linkOpened uses it once, and a lost or failed port clears
 * it. In window index 2, with the bridge up, mode changes go to Commander instead of the serial
 * line.
 */
#include "rig/links/icom/IcomWindow.h"

#include "platform/Prompter.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "rig/links/icom/CivCodec.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qv::rig {

IcomWindow::IcomWindow(int index, RigContext& context, Services services, QWidget* parent)
    : PolledLinkWindow(index, context, std::move(services), parent)
{
    watchLink(link_);
    connect(&link_, &IcomLink::frequencyReport, this, [this](double mhz) { showFrequency(mhz); });
    connect(&link_, &IcomLink::modeReport, this, [this](const QString& mode) { showMode(mode); });
    connect(&link_, &IcomLink::addressInvalid, this, [this](const QString& address) {
        lblInfo_->setText(tr("RigAddress \"%1\" is no hexadecimal byte: nothing sent").arg(address));
    });
    if (traits_.index == 2)
        buildCommanderControls();
    // Emptying the box leaves the link on its previous address. Any other text is passed on as it
    // stands; text that is not hex is reported through addressInvalid when the link next sends.
    connect(RigAddress_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            link_.setRigAddress(t);
    });
}

QString IcomWindow::captionModel(const QString& rigModelName)
{
    QString m = rigModelName;
    // "Icom IC-7300" becomes " IC-7300", and simplified() then trims it to "IC-7300".
    m.remove(QStringLiteral("Icom"), Qt::CaseInsensitive);
    return m.simplified();
}

QString IcomWindow::label() const { return QStringLiteral("Icom#%1").arg(traits_.index + 1); }

void IcomWindow::setCommport(int port)
{
    // A display left stale by a lost line is asked for again once open.
    if (displayStale())
        enquireOnOpen_ = true;
    // When no port settings come back, the link is left unchanged and enquireOnOpen_ stays set for
    // a later open.
    const auto s = portSettings(port);
    if (!s)
        return;
    // The link gets the form's values before the port opens, so the first frames on the new line
    // use them.
    link_.setRigAddress(RigAddress_->text());
    link_.setRigModelId(rigModelId_);
    link_.setDelayCycles(delayCycles());
    link_.setCommport(*s);
}

void IcomWindow::linkOpened()
{
    putSettingsAway();
    if (enquireOnOpen_) {
        enquireOnOpen_ = false;
        // The two enquiries are bracketed as one sequence, with a pause between the frequency read
        // and the mode read.
        link_.beginSequence();
        link_.EnquireFreq();
        link_.delay(delayCycles());
        link_.EnquireMode();
        link_.endSequence();
    }
}

QString IcomWindow::openCaption() const
{
    const QString model = captionModel(rigModelName_);
    // Window index 2 is captioned like "Icom#3 IC-7300 Com 4", the others like "Icom#1 IC-7300 on
    // Com 4", with "Icom" used when no model name is left.
    if (traits_.index == 2)
        return model.isEmpty() ? QStringLiteral("Icom#3 Com %1").arg(port_)
                               : QStringLiteral("Icom#3 %1 Com %2").arg(model).arg(port_);
    return QStringLiteral("%1 %2 on Com %3").arg(label(), model.isEmpty() ? QStringLiteral("Icom") : model).arg(port_);
}

void IcomWindow::portLost(const QString& why)
{
    // A loss cancels any pending enquiry; setCommport sets it again on the next open if the
    // display is stale.
    enquireOnOpen_ = false;
    const QString model = captionModel(rigModelName_);
    setWindowTitle(QStringLiteral("%1 %2 - Line lost on Com %3").arg(label(), model.isEmpty() ? QStringLiteral("Icom") : model).arg(port_));
    lineLost(why);
}

void IcomWindow::portFailed(const QString& why)
{
    enquireOnOpen_ = false;
    const QString model = captionModel(rigModelName_);
    // Window index 2 goes through showOpenCaption, so the bridge's port caption is updated and any
    // Commander suffix is kept.
    if (traits_.index == 2)
        showOpenCaption(QStringLiteral("Icom#3 %1 Error Port: %2").arg(model).arg(port_));
    else
        setWindowTitle(QStringLiteral("%1 %2 - Error on Com Port: %3").arg(label(), model).arg(port_));
    showPortFailure(why);
}

void IcomWindow::Getfreq(const QString& strfreq)
{
    // Only the first window shows the ten-digit Hz text in Text3_.
    if (traits_.index == 0)
        Text3_->setText(strfreq);
    // The delay is read again on each send, so a changed setting takes effect on the next tune
    // without reopening the port.
    link_.setDelayCycles(delayCycles());
    link_.Getfreq(strfreq);
}

// freq_ is in MHz: 14.074 gives "0014074000". An out-of-range value gives "", which the link's BCD
// check rejects, so nothing is sent.
void IcomWindow::sendFrequency() { Getfreq(civ::tenDigitHz(freq_)); }

void IcomWindow::SendMode(const QString& mode)
{
    // In window index 2 with the bridge up, the mode goes to Commander with freq_ and the serial
    // line gets nothing. With the bridge down, the mode is shown at once and is also sent on the
    // line.
    if (traits_.index == 2) {
        if (commander_.up()) {
            commander_.sendDDE(freq_, mode);
            return;
        }
        showMode(mode);
    }
    link_.setDelayCycles(delayCycles());
    link_.SendMode(mode);
}

bool IcomWindow::commanderLinkUp() const { return traits_.index == 2 && commander_.up(); }

void IcomWindow::sendDDE(double mhz, const QString& mode)
{
    if (commanderLinkUp())
        commander_.sendDDE(mhz, mode);
}

void IcomWindow::modelFound(const RigModel& model)
{
    txtRigAddress_->setText(model.address);
    link_.setRigModelId(rigModelId_);
}

void IcomWindow::applyModel()
{
    // The model is applied only when a model is selected and both the address and baud boxes are
    // filled.
    if (Rigselect1_->currentIndex() < 0 || txtRigAddress_->text().isEmpty() || txtBaud_->text().isEmpty())
        return;
    Baud_->setCurrentText(txtBaud_->text());
    QString address = txtRigAddress_->text();
    // A leading "$" is removed, as in "$58" to "58", because the link reads the address as bare
    // hex.
    address.remove(QLatin1Char('$'));
    RigAddress_->setText(address);
    rigModelId_ = Rigselect1_->currentText();
    link_.setRigModelId(rigModelId_);
    multiRigSettings_->hide();
    // Reopens the port so the new baud, address and model are used.
    setCommport(comPortText().toInt());
}

void IcomWindow::vfoAB()
{
    lblInfo_->clear();
    if (!link_.portOpen())
        return;
    // OtherVFO_ keeps the frequency shown before the switch; the link's enquiries then bring the
    // new VFO's values.
    OtherVFO_->setText(vfoDisplayText(freq_));
    link_.setDelayCycles(delayCycles());
    link_.vfoAB();
}

void IcomWindow::initialize()
{
    // Opens the port again, a failed or lost one too, and asks the radio.
    lblInfo_->clear();
    // chkRCWDDE_ exists only in window index 2, so the other windows skip the bridge.
    if (chkRCWDDE_)
        commander_.InitialiseDDE(chkRCWDDE_->isChecked(), freq_, txtMode_->text());
    // Set before setCommport so that linkOpened asks the radio once the port is open.
    enquireOnOpen_ = true;
    setCommport(comPortText().toInt());
}

void IcomWindow::restoreLinkKeys()
{
    const QString address = ini(QStringLiteral("RigAddress"), QStringLiteral("58"));
    RigAddress_->setText(address);
    if (traits_.index == 0)
        txtRigAddress_->setText(address);
    // The port box's handler, run next by the load, asks the radio once open.
    enquireOnOpen_ = true;
}

void IcomWindow::storeLinkKeys()
{
    setIni(QStringLiteral("RigAddress"), RigAddress_->text());
    if (chkRCWDDE_)
        setIni(QStringLiteral("CommanderDDE"), chkRCWDDE_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void IcomWindow::buildCommanderControls()
{
    chkRCWDDE_ = new QCheckBox(QStringLiteral("Enable DDE (Commander)"), this);
    chkRCWDDE_->setObjectName(QStringLiteral("chkRCWDDE"));
    // The checkbox goes on the "Start" tab, added as a new full-width row when that tab uses a
    // grid layout.
    for (int i = 0; i < SettingsTab_->count(); ++i)
        if (SettingsTab_->tabText(i) == QLatin1String("Start"))
            if (QLayout* l = SettingsTab_->widget(i)->layout()) {
                if (auto* grid = qobject_cast<QGridLayout*>(l))
                    grid->addWidget(chkRCWDDE_, grid->rowCount(), 0, 1, -1);
                else
                    l->addWidget(chkRCWDDE_);
            }
    lblDDEInitialised_ = new QLabel(QStringLiteral("DDE"), frameRig1_);
    lblDDEInitialised_->setObjectName(QStringLiteral("lblDDEInitialised"));
    lblDDEInitialised_->setToolTip(tr("Right-click: disable the bridge to CI-V Commander"));
    lblDDEInitialised_->hide();
    // The window filters the label's events so that eventFilter can act on a right-click.
    lblDDEInitialised_->installEventFilter(this);
    addToModeRow(lblDDEInitialised_);

    connect(chkRCWDDE_, &QCheckBox::clicked, this, [this](bool on) { commanderClicked(on); });
    // A Commander frequency bypasses showFrequency: freq_ and the VFO text are set directly.
    connect(&commander_, &CommanderBridge::frequency, this, [this](double mhz) {
        freq_ = mhz;
        setVfoText(vfoDisplayText(freq_));
    });
    connect(&commander_, &CommanderBridge::mode, this, [this](const QString& m) { showMode(m); });
    connect(&commander_, &CommanderBridge::stateChanged, this, [this](bool up) {
        lblDDEInitialised_->setStyleSheet(up ? QStringLiteral("color: white; background: green;")
                                             : QStringLiteral("color: white; background: red;"));
    });
    connect(&commander_, &CommanderBridge::caption, this, [this](const QString& c) { setWindowTitle(c); });
}

void IcomWindow::commanderClicked(bool on)
{
    lblDDEInitialised_->setVisible(on);
    // Removing the suffix from the current title keeps " Commander DDE" from being added twice
    // when the bridge emits its caption.
    commander_.setPortCaption(windowTitle().remove(commander_.captionSuffix()));
    commander_.InitialiseDDE(on, freq_, txtMode_->text());
}

void IcomWindow::showOpenCaption(const QString& portCaption)
{
    commander_.setPortCaption(portCaption);
    setWindowTitle(portCaption + commander_.captionSuffix());
}

void IcomWindow::loadFinished()
{
    // The bridge is restarted at load only when the stored CommanderDDE key reads true.
    if (chkRCWDDE_ && TextToBoolean(ini(QStringLiteral("CommanderDDE")))) {
        chkRCWDDE_->setChecked(true);
        commanderClicked(true);
    }
}

void IcomWindow::releasePort()
{
    // The bridge is stopped before the serial port closes.
    if (commander_.up())
        commander_.InitialiseDDE(false, freq_, txtMode_->text());
    link_.closePort();
}

bool IcomWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lblDDEInitialised_ && e->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        // Only a right-button press on the DDE label is handled here, and it is consumed whether
        // or not the user answers Yes. All other events go to the base filter.
        if (Prompter::instance().message(QStringLiteral("Disable DDE?"), {}, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::Question)
            == QMessageBox::Yes) {
            chkRCWDDE_->setChecked(false);
            commanderClicked(false);
        }
        return true;
    }
    return RigWindowFrame::eventFilter(watched, e);
}

} // namespace qv::rig
