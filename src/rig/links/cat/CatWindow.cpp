#include "rig/links/cat/CatWindow.h"

#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/ui/PollingPage.h"
#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/LineDelay.h"
#include "settings/SettingsStore.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qv::rig {

CatWindow::CatWindow(int index, RigContext& context, Services services, QWidget* parent, const QString& familyName,
                     PollChoice poll, const QString& modelPattern)
    : RigWindowFrame(index, context, std::move(services), parent), familyName_(familyName), modelPattern_(modelPattern)
{
    lblRigName_->setText(familyName_);
    Rigselect1_->setPlaceholderText(QStringLiteral("Select Rig"));

    pollPage_ = new QWidget;
    auto* grid = new QGridLayout(pollPage_);
    chkEnablePolling_ = new QCheckBox(QStringLiteral("Enable Polling ms"), pollPage_);
    chkEnablePolling_->setObjectName(QStringLiteral("chkEnablePolling"));
    cmbPollingPeriod_ = new QComboBox(pollPage_);
    cmbPollingPeriod_->setObjectName(QStringLiteral("cmbPollingPeriod"));
    for (int ms = poll.first; ms <= poll.last; ms += 100)
        cmbPollingPeriod_->addItem(QString::number(ms));
    cmbPollingPeriod_->setCurrentText(QString::fromLatin1(poll.designText));
    grid->addWidget(chkEnablePolling_, 0, 0);
    grid->addWidget(cmbPollingPeriod_, 0, 1);
    grid->setRowStretch(3, 1);
    SettingsTab_->addTab(pollPage_, QStringLiteral("Polling"));

    // The poll lamp sits at the end of the mode buttons.
    PollingLED_ = newPollLamp(frameRig1_);
    PollingLED_->hide();
    if (auto* panel = qobject_cast<QBoxLayout*>(frameRig1_->layout()))
        if (panel->count() > 1)
            if (auto* row = qobject_cast<QBoxLayout*>(panel->itemAt(1)->layout()))
                row->addWidget(PollingLED_);
    setLamp(lamp_);

    connect(&link_, &TextCatLink::opened, this, &CatWindow::portOpened);
    connect(&link_, &TextCatLink::lost, this, &CatWindow::portLost);
    connect(&link_, &TextCatLink::reply, this, [this](const QString& r) { processdata(r); });
    connect(&link_, &TextCatLink::traffic, this, [this](const QString& t) { appendDebug(t); });
    connect(&link_, &TextCatLink::noAnswer, this, [this] {
        setWindowTitle(openCaption() + QStringLiteral(" - no answer"));
        lblInfo_->setText(tr("no answer"));
        rigSilent();
    });
    connect(&link_, &TextCatLink::answered, this, [this] {
        setWindowTitle(openCaption());
        if (lblInfo_->text() == tr("no answer"))
            lblInfo_->clear();
        rigAnswered();
    });
    connect(&link_, &TextCatLink::garbage, this,
            [this] { lblInfo_->setText(tr("The radio sent text that is no reply: dropped")); });

    connect(&pollTimer_, &QTimer::timeout, this, [this] {
        if (!link_.portOpen()) {
            setLamp(QStringLiteral("red"));
            return;
        }
        if (pollTimer_.interval() < 200)
            return;
        blinkLamp();
        pollTick();
    });
    // Only the operator's click acts; the load's restore never does.
    connect(chkEnablePolling_, &QCheckBox::clicked, this, [this](bool on) {
        if (FormLoaded)
            pollingClicked(on);
    });
    connect(cmbPollingPeriod_, &QComboBox::textActivated, this, [this](const QString& t) {
        bool ok = false;
        t.trimmed().toInt(&ok);
        if (ok)
            pollTimer_.setInterval(pollPeriod(t));
    });
}

int CatWindow::pollPeriod(const QString& text) { return pollPeriodMs(text); }

void CatWindow::delay() { link_.pause(delayMs(delayCycles())); }

void CatWindow::pauseFor(double cycles) { link_.pause(delayMs(cycles)); }

void CatWindow::setCommport(int port)
{
    port_ = port;
    initOnOpen_ = true;
    link_.closePort();
    QString why;
    const QString device = comPortDevice(QString::number(port), &why);
    if (device.isEmpty()) {
        portOpened(false, why);
        return;
    }
    SerialSettings s;
    s.device = device;
    s.baud = Baud_->currentText().toInt() > 0 ? Baud_->currentText().toInt() : 9600;
    s.stopBits = cmbStopBit_->currentText() == QLatin1String("2") ? 2 : 1;
    s.rts = chkEnableRTS_->isChecked();
    s.dtr = chkEnableDTR_->isChecked();
    link_.setCommport(s);
}

void CatWindow::portOpened(bool ok, const QString& error)
{
    if (!ok) {
        initOnOpen_ = false;
        setWindowTitle(errorCaption());
        showPortFailure(error);
        return;
    }
    setWindowTitle(openCaption());
    portOpenedClearsFailure();
    SettingsTab_->hide();
    multiRigSettings_->hide();
    resizewindow();
    if (initOnOpen_ && FormLoaded) {
        initOnOpen_ = false;
        InitRig();
    }
}

void CatWindow::portLost(const QString& why)
{
    initOnOpen_ = false;
    setWindowTitle(QStringLiteral("%1 - Line lost on Com %2").arg(openCaption().section(QStringLiteral(" on Com "), 0, 0)).arg(port_));
    lineLost(why);
}

void CatWindow::loadFinished()
{
    FormLoaded = true;
    if (link_.portOpen()) {
        initOnOpen_ = false;
        InitRig();
    }
}

void CatWindow::releasePort()
{
    pollTimer_.stop();
    link_.closePort();
}

void CatWindow::initialize()
{
    lblInfo_->clear();
    setCommport(comPortText().toInt());
}

void CatWindow::loadRigSettings()
{
    Rigselect1_->clear();
    Rigselect1_->addItems(modelIds(ModelColumn::Id, modelPattern_));
    if (!rigModelId_.isEmpty()) {
        // The newer Yaesu ids carry a leading blank the window trims.
        const QString pattern = modelPattern_.startsWith(QLatin1Char(' ')) ? QStringLiteral("*") + rigModelId_.trimmed()
                                                                            : rigModelId_;
        if (auto m = findModel(pattern))
            lblRigName_->setText(m->name);
    }
    Rigselect1_->setCurrentIndex(-1);
}

void CatWindow::modelChosen(const QString& id)
{
    if (auto m = findModel(id)) {
        lblRigName_->setText(m->name);
        txtBaud_->setText(m->baud);
        rigModelName_ = m->name;
        rigModelId_ = m->id;
        modelFound();
    }
    rigModelName_ = rigModelName_.trimmed();
    rigModelId_ = rigModelId_.trimmed();
    setMenuCaption(QString::fromLatin1(traits_.numberText) + rigModelName_);
}

void CatWindow::applyModel()
{
    if (Rigselect1_->currentIndex() < 0 || txtBaud_->text().isEmpty())
        return;
    Baud_->setCurrentText(txtBaud_->text());
    multiRigSettings_->hide();
    setCommport(comPortText().toInt());
}

void CatWindow::restoreLinkKeys()
{
    loadRigSettings();
    const QString period = QString::number(pollPeriod(ini(QStringLiteral("PollingPeriod"), cmbPollingPeriod_->currentText())));
    if (cmbPollingPeriod_->findText(period) < 0)
        cmbPollingPeriod_->addItem(period);
    cmbPollingPeriod_->setCurrentText(period);
    chkEnablePolling_->setChecked(TextToBoolean(ini(QStringLiteral("PollingON"))));
}

void CatWindow::storeLinkKeys()
{
    setIni(QStringLiteral("PollingON"), chkEnablePolling_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    setIni(QStringLiteral("PollingPeriod"), cmbPollingPeriod_->currentText());
}

void CatWindow::startPolling(int ms)
{
    pollTimer_.start(ms);
    PollingLED_->show();
}

void CatWindow::stopPolling()
{
    pollTimer_.stop();
    PollingLED_->hide();
}

void CatWindow::blinkLamp() { setLamp(lamp_ == QLatin1String("white") ? QStringLiteral("green") : QStringLiteral("white")); }

void CatWindow::setLamp(const QString& colour)
{
    lamp_ = colour;
    paintPollLamp(PollingLED_, colour);
}

void CatWindow::reportOtherVfo(double mhz) { OtherVFO_->setText(vfoDisplayText(mhz + transverterOffset_)); }

QString CatWindow::rigNameCaption() const { return lblRigName_->text(); }

QStringList CatWindow::serialDevices() const { return rig::serialDevices(); }

QString CatWindow::portDevice(int port) const { return comPortDevice(QString::number(port)); }

bool CatWindow::setPortDevice(int port, const QString& path, QString* why)
{
    if (!isSerialDevicePath(path, why))
        return false;
    setComPortDevice(port, path);
    SaveINIFile();
    return true;
}

} // namespace qv::rig
