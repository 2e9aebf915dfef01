/*
 * Drives a Ten-Tec radio in one of two transports chosen by intRigType and PegasusMode: the Orion
 * and the OMNI-VII through TenTecLink, and the Pegasus through files in the folder typed in
 * txtPegasusFPath_. The PollingPage timer calls pollTick, which either queues read commands on the
 * link or reads pegasus.out. Link replies come back through frequencyReport and modeReport to
 * showFrequency and showMode. Setting commands (sendfreq, SendMode, INIT) branch the same way and
 * write pegasus.in in Pegasus mode. Com port 0 marks the file transport: setCommport(0) checks the
 * folder and turns PegasusMode on, and storeLinkKeys stores port 0 while it is on.
 */
#include "rig/links/tentec/TenTecWindow.h"

#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/TextRoom.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/ui/PollingPage.h"
#include "rig/links/tentec/TenTecCat.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabWidget>

#include <cmath>

namespace qv::rig {

namespace {

// Used alone, and also with a suffix naming the action that found the port closed.
const QString kNotOpen = QStringLiteral("Ten Tec - error: Port Not Open");

// The biggest `pegasus.out` read: two short lines.
constexpr qint64 kMaxPegasusOut = 4096;

} // namespace

TenTecWindow::TenTecWindow(int index, RigContext& context, Services services, QWidget* parent)
    : PolledLinkWindow(index, context, std::move(services), parent)
{
    txtBaud_->setText(QStringLiteral("57600"));

    // The page's timer calls pollTick. The Pegasus controls are placed in row 1 of its grid before
    // closeRows completes the page.
    polling_ = new PollingPage(SettingsTab_, [this] { pollTick(); }, this);
    QGridLayout* grid = polling_->grid();
    QWidget* page = grid->parentWidget();
    optPegasus_ = new QRadioButton(QStringLiteral("Pegasus F/T"), page);
    optPegasus_->setObjectName(QStringLiteral("optPegasus"));
    // Not auto-exclusive, so a second click unchecks it and no other radio button on the page is
    // cleared when it is checked.
    optPegasus_->setAutoExclusive(false);
    grid->addWidget(optPegasus_, 1, 0);
    txtPegasusFPath_ = new QLineEdit(ProgramFolder::path(QStringLiteral("Pegasus")), page);
    txtPegasusFPath_->setObjectName(QStringLiteral("txtPegasusFPath"));
    widenForText(txtPegasusFPath_);
    grid->addWidget(txtPegasusFPath_, 1, 1, 1, 3);
    polling_->closeRows();

    Command14_ = new QPushButton(QStringLiteral("INIT"), frameRig1_);
    Command14_->setObjectName(QStringLiteral("Command14"));
    // It stays hidden, but its click still runs INIT.
    Command14_->hide();

    connect(Command14_, &QPushButton::clicked, this, [this] { INIT(); });
    // Checking it only puts "0" in the port box; unchecking changes nothing here.
    connect(optPegasus_, &QRadioButton::clicked, this, [this](bool on) {
        if (on)
            txtComport_->setText(QStringLiteral("0"));
    });
    connect(txtPegasusFPath_, &QLineEdit::textEdited, this, [this] {
        // pegasusFolder may create the program's own exchange folder during this test, so that
        // folder always reads as existing.
        setWindowTitle(QDir(pegasusFolder()).exists() ? QStringLiteral("Pegasus File Transport")
                                                      : QStringLiteral("Pegasus file path error"));
    });

    watchLink(link_);
    connect(&link_, &TenTecLink::frequencyReport, this, [this](double mhz) { showFrequency(mhz); });
    connect(&link_, &TenTecLink::modeReport, this, [this](const QString& mode) { showMode(mode); });
}

QString TenTecWindow::openCaption() const
{
    // With no model name, the caption starts with the plain "Ten Tec".
    return (rigModelName_.isEmpty() ? QStringLiteral("Ten Tec") : rigModelName_) + QStringLiteral(" on Com ")
           + QString::number(port_);
}

QString TenTecWindow::pegasusFolder() const
{
    QString f = txtPegasusFPath_->text().trimmed();
    // A size above 1 keeps a lone "/" intact; "Pegasus/" becomes "Pegasus".
    if (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    // The program's own exchange folder is made when it is missing; a folder
    // the operator named elsewhere is theirs to make.
    const QString own = ProgramFolder::path(QStringLiteral("Pegasus"));
    // The comparison is made after cleanPath, so "a/./b" and "a/b" count as the same folder.
    if (QDir::cleanPath(f) == QDir::cleanPath(own) && !QDir(own).exists())
        QDir().mkpath(own);
    return f;
}

// ---- port, files and model ----

void TenTecWindow::setCommport(int port)
{
    // Port 0 leaves the serial link untouched and only checks the exchange folder.
    if (port == 0) {
        port_ = port;
        // The file transport: the serial port is not touched.
        txtPegasusFPath_->setText(pegasusFolder());
        widenForText(txtPegasusFPath_);
        // The empty check matters because QDir of empty text is the current directory, which
        // exists.
        if (QDir(pegasusFolder()).exists() && !pegasusFolder().isEmpty()) {
            PegasusMode = true;
            intRigType = 3;
            optPegasus_->setChecked(true);
            setWindowTitle(QStringLiteral("Ten-Tec - Pegasus File Transport"));
        } else {
            PegasusMode = false;
            optPegasus_->setChecked(false);
            setWindowTitle(QStringLiteral("Ten-Tec - error: Pegasus file path invalid"));
            showPortError();
        }
        return;
    }
    // Any real port number leaves the file transport and stops polling before the link is given
    // the port. When portSettings yields nothing, the link is left as it was.
    PegasusMode = false;
    optPegasus_->setChecked(false);
    Polling(false);
    if (const auto s = portSettings(port))
        link_.setCommport(*s);
}

void TenTecWindow::linkOpened()
{
    // setRigType runs first because a Pegasus model must switch to the file transport before the
    // serial link is configured.
    setRigType();
    if (intRigType == 3)
        return;   // the Pegasus model took the file transport
    link_.setRigType(intRigType);
    // Bytes left from an earlier rig type would be cut by the wrong rules, so they are dropped
    // before polling starts.
    link_.discardInput();
    Polling(true);
    putSettingsAway();
    Command14_->hide();
}

void TenTecWindow::portFailed(const QString& why)
{
    setWindowTitle(QStringLiteral("Ten Tec - Error on Com Port: ") + QString::number(port_));
    showPortFailure(why);
}

void TenTecWindow::portLost(const QString& why)
{
    // The open caption is reused with its " on Com " wording changed, so the model name and port
    // stay in the title.
    setWindowTitle(openCaption().replace(QStringLiteral(" on Com "), QStringLiteral(" - Line lost on Com ")));
    polling_->setLamp(false);
    lineLost(why);
}

void TenTecWindow::setRigType()
{
    Command14_->hide();
    PegasusMode = false;
    intRigType = tentec::setRigType(rigModelName_);
    // The Pegasus closes the serial port and stops the timer before switching; setCommport(0) then
    // sets PegasusMode again if the folder is valid.
    if (intRigType == 3) {
        link_.closePort();
        polling_->stop();
        txtComport_->setText(QStringLiteral("0"));   // its handler takes the file transport
        setCommport(0);
        txtPegasusFPath_->show();
    }
}

void TenTecWindow::applyModel()
{
    // No model is selected, so nothing is applied.
    if (Rigselect1_->currentIndex() < 0)
        return;
    const bool pegasus = tentec::setRigType(rigModelName_) == 3;
    // A serial model needs a baud text; the Pegasus does not.
    if (txtBaud_->text().isEmpty() && !pegasus)
        return;
    Baud_->setCurrentText(txtBaud_->text());
    multiRigSettings_->hide();
    if (pegasus) {
        intRigType = 3;
        txtComport_->setText(QStringLiteral("0"));
        setCommport(0);
    } else {
        // Port 0 is kept for the Pegasus, so a serial model found on 0 is moved to 1.
        if (comPortText().toInt() == 0)
            txtComport_->setText(QStringLiteral("1"));
        setCommport(comPortText().toInt());
    }
    INIT();
}

void TenTecWindow::restoreLinkKeys()
{
    loadRigSettings();
    polling_->restorePeriod(ini(QStringLiteral("PollingPeriod"), QStringLiteral("1000")));
    const QString path = ini(QStringLiteral("PegasusPath"));
    if (!path.isEmpty())
        txtPegasusFPath_->setText(path);
    widenForText(txtPegasusFPath_);
    intRigType = tentec::setRigType(rigModelName_);
    // Either the stored flag or the model name turns Pegasus mode on.
    PegasusMode = TextToBoolean(ini(QStringLiteral("Pegasus"))) || intRigType == 3;
}

void TenTecWindow::storeLinkKeys()
{
    setIni(QStringLiteral("PollingPeriod"), polling_->periodBox()->text());
    setIni(QStringLiteral("PegasusPath"), pegasusFolder());
    // Port 0 is stored so the next start finds the file transport.
    if (PegasusMode)
        setIni(QStringLiteral("ComPort"), QStringLiteral("0"));
}

void TenTecWindow::releasePort()
{
    Polling(false);
    polling_->stop();
    link_.closePort();
}

// ---- polling ----

void TenTecWindow::Polling(bool on)
{
    // In Pegasus mode the timer is left as it is, since it drives the file reads.
    if (PegasusMode)
        return;
    // With the port closed, polling is neither started nor stopped; only the title reports it.
    if (!link_.portOpen()) {
        setWindowTitle(kNotOpen + QStringLiteral(" error Polling"));
        return;
    }
    if (!on) {
        polling_->stop();
        return;
    }
    // Input waiting from before is dropped, so the first poll's replies are not mixed with stale
    // bytes.
    link_.discardInput();
    polling_->start();
}

void TenTecWindow::pollTick()
{
    polling_->blink();
    if (PegasusMode) {
        GetFile();
        return;
    }
    if (!link_.portOpen())
        return;
    // Only the Orion gets the mode read, since readMode gives the OMNI-VII empty bytes.
    constexpr unsigned kRead = LineKind::ReadFreq | LineKind::ReadMode;
    link_.beginSequence();
    link_.command(tentec::readFrequency(intRigType), true, kRead);
    if (intRigType == 1) {
        delay();
        link_.command(tentec::readMode(intRigType), true, kRead);
    }
    link_.endSequence();
}

void TenTecWindow::GetFile()
{
    const QString folder = pegasusFolder();
    QFile f(QDir(folder).filePath(QStringLiteral("pegasus.out")));
    // A missing file or one that cannot be opened is reported on the label, and this poll ends
    // there.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) {
        // Nothing from the program that serves the Pegasus yet: said, so a
        // display that does not move is not taken for the radio's.
        const QString missing = tr("No pegasus.out in %1: is the Pegasus program running?")
                                    .arg(QDir::toNativeSeparators(folder));
        // The text is set only when it changes, so a poll every period does not redraw the same
        // text.
        if (lblInfo_->text() != missing)
            lblInfo_->setText(missing);
        pegasusOutMissing_ = true;
        return;
    }
    // The missing-file message is cleared once, on the first poll that finds the file again.
    if (pegasusOutMissing_) {
        pegasusOutMissing_ = false;
        lblInfo_->clear();
    }
    // At most kMaxPegasusOut bytes are read, and a longer file is cut there.
    const QByteArray contents = f.read(kMaxPegasusOut);
    f.close();
    const auto out = tentec::readPegasusOut(contents);
    if (!out)
        return;
    // A file whose frequency line does not parse is damaged or half written:
    // its mode line is not taken either.
    if (!out->mhz) {
        lblInfo_->setText(tr("pegasus.out holds no frequency: \"%1\" - its mode is not taken")
                              .arg(shownRigText(out->freqText)));
        return;
    }
    showFrequency(*out->mhz);
    showMode(out->mode);
}

// ---- commands ----

QString TenTecWindow::USBLSB(const QString& mode) const
{
    const QString m = mode.trimmed().toUpper();
    // freq_ below 14 gives LSB, 14 and above gives USB; 7.074 gives LSB and 14.074 gives USB.
    // Other modes are returned as given, untrimmed.
    if (m == QLatin1String("USB") || m == QLatin1String("SSB") || m == QLatin1String("LSB"))
        return freq_ < 14 ? QStringLiteral("LSB") : QStringLiteral("USB");
    return mode;
}

void TenTecWindow::SendFile(const QString& freq, const QString& mode)
{
    // QSaveFile writes to a temporary file and replaces pegasus.in only on commit, so a reader
    // never sees half a file.
    QSaveFile f(QDir(pegasusFolder()).filePath(QStringLiteral("pegasus.in")));
    if (!f.open(QIODevice::WriteOnly)) {
        lblInfo_->setText(tr("pegasus.in cannot be written: %1").arg(f.errorString()));
        return;
    }
    f.write(tentec::pegasusIn(freq, USBLSB(mode)));
    if (!f.commit())
        lblInfo_->setText(tr("pegasus.in cannot be written: %1").arg(f.errorString()));
}

// The argument is ignored, and freq_ is what gets sent.
void TenTecWindow::sendfreq(double)
{
    if (PegasusMode) {
        // QString::number keeps six significant digits, so 144.1234 is written as "144.123".
        SendFile(QString::number(freq_), txtMode_->text());
        return;
    }
    if (!link_.portOpen()) {
        setWindowTitle(kNotOpen);
        return;
    }
    link_.beginSequence();
    // Polling is stopped for the set and restarted after it; the restart also drops input waiting
    // on the line.
    Polling(false);
    link_.command(tentec::setFrequency(intRigType, freq_), false, LineKind::SetFreq);
    Polling(true);
    link_.endSequence();
}

void TenTecWindow::SendMode(const QString& mode)
{
    if (PegasusMode) {
        SendFile(QString::number(freq_), mode);
        return;
    }
    // Polling is stopped before the port check, so a closed port sets the title twice and leaves
    // kNotOpen showing.
    Polling(false);
    if (!link_.portOpen()) {
        setWindowTitle(kNotOpen);
        return;
    }
    link_.beginSequence();
    link_.command(tentec::setMode(intRigType, mode), false, LineKind::SetMode);
    Polling(true);
    link_.endSequence();
}

void TenTecWindow::vfoAB()
{
    // Neither the Orion nor the Pegasus takes this step.
    if (intRigType == 1 || PegasusMode)
        return;
    if (!link_.portOpen()) {
        setWindowTitle(kNotOpen + QStringLiteral(" VFO A/B"));
        return;
    }
    // The OMNI-VII's VFO is chosen on the radio; the window pauses polling
    // for one read of the frequency in use and shows the one just left.
    OtherVFO_->setText(vfoDisplayText(freq_));
    link_.beginSequence();
    Polling(false);
    link_.command(tentec::readFrequency(intRigType), true, LineKind::ReadFreq);
    delay();
    Polling(true);
    link_.endSequence();
}

void TenTecWindow::INIT()
{
    // For the Pegasus, INIT only checks the folder. An invalid folder turns Pegasus mode off, so
    // polls and commands go to the serial branch.
    if (PegasusMode || intRigType == 3) {
        if (QDir(pegasusFolder()).exists() && !pegasusFolder().isEmpty()) {
            setWindowTitle(QStringLiteral("Ten Tec Pegasus File Transport"));
        } else {
            PegasusMode = false;
            setWindowTitle(QStringLiteral("Ten Tec - error: Pegasus file path not valid"));
        }
        return;
    }
    if (!link_.canSend()) {
        setWindowTitle(kNotOpen);
        return;
    }
    // The reset is sent as a command with no reply expected.
    link_.command(tentec::reset());
}

} // namespace qv::rig
