#include "rig/links/icom/IcomWindow.h"

#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "rig/links/icom/CivCodec.h"
#include "rig/links/serial/ComPortMap.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace qv::rig {

IcomWindow::IcomWindow(int index, RigContext& context, Services services, QWidget* parent)
    : RigWindowFrame(index, context, std::move(services), parent)
{
    Rigselect1_->setPlaceholderText(QStringLiteral("Select Rig"));
    connect(&link_, &IcomLink::opened, this, &IcomWindow::portOpened);
    connect(&link_, &IcomLink::lost, this, [this](const QString& error) { portLost(error); });
    connect(&link_, &IcomLink::noAnswer, this, [this] {
        setWindowTitle(openCaption() + QStringLiteral(" - no answer"));
        lblInfo_->setText(tr("no answer"));
        rigSilent();
    });
    connect(&link_, &IcomLink::answered, this, [this] {
        setWindowTitle(openCaption());
        if (lblInfo_->text() == tr("no answer"))
            lblInfo_->clear();
        rigAnswered();
    });
    connect(&link_, &IcomLink::frequencyReport, this, [this](double mhz) { showFrequency(mhz); });
    connect(&link_, &IcomLink::modeReport, this, [this](const QString& mode) { showMode(mode); });
    connect(&link_, &IcomLink::traffic, this, [this](const QString& t) { appendDebug(t); });
    connect(&link_, &IcomLink::addressInvalid, this, [this](const QString& address) {
        lblInfo_->setText(tr("RigAddress \"%1\" is no hexadecimal byte: nothing sent").arg(address));
    });
    connect(RigAddress_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!t.isEmpty())
            link_.setRigAddress(t);
    });
}

QString IcomWindow::captionModel(const QString& rigModelName)
{
    QString m = rigModelName;
    m.remove(QStringLiteral("Icom"), Qt::CaseInsensitive);
    return m.simplified();
}

QString IcomWindow::label() const { return QStringLiteral("Icom#%1").arg(traits_.index + 1); }

void IcomWindow::setCommport(int port)
{
    port_ = port;
    // A display left stale by a lost line is asked for again once open.
    if (displayStale())
        enquireOnOpen_ = true;
    link_.closePort();
    QString why;
    const QString device = comPortDevice(QString::number(port), &why);
    if (device.isEmpty()) {
        portFailed(why);
        return;
    }
    SerialSettings s;
    s.device = device;
    s.baud = Baud_->currentText().toInt() > 0 ? Baud_->currentText().toInt() : 9600;
    s.stopBits = cmbStopBit_->currentText() == QLatin1String("2") ? 2 : 1;
    s.rts = chkEnableRTS_->isChecked();
    s.dtr = chkEnableDTR_->isChecked();
    link_.setRigAddress(RigAddress_->text());
    link_.setRigModelId(rigModelId_);
    link_.setDelayCycles(delayCycles());
    link_.setCommport(s);
}

void IcomWindow::portOpened(bool ok, const QString& error)
{
    if (!ok) {
        portFailed(error);
        return;
    }
    setWindowTitle(openCaption());
    SettingsTab_->hide();
    multiRigSettings_->hide();
    resizewindow();
    if (enquireOnOpen_) {
        enquireOnOpen_ = false;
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
    if (traits_.index == 2)
        return model.isEmpty() ? QStringLiteral("Icom#3 Com %1").arg(port_)
                               : QStringLiteral("Icom#3 %1 Com %2").arg(model).arg(port_);
    return QStringLiteral("%1 %2 on Com %3").arg(label(), model.isEmpty() ? QStringLiteral("Icom") : model).arg(port_);
}

void IcomWindow::portLost(const QString& why)
{
    enquireOnOpen_ = false;
    const QString model = captionModel(rigModelName_);
    setWindowTitle(QStringLiteral("%1 %2 - Line lost on Com %3").arg(label(), model.isEmpty() ? QStringLiteral("Icom") : model).arg(port_));
    lineLost(why);
}

void IcomWindow::portFailed(const QString& why)
{
    enquireOnOpen_ = false;
    const QString model = captionModel(rigModelName_);
    if (traits_.index == 2)
        setWindowTitle(QStringLiteral("Icom#3 %1 Error Port: %2").arg(model).arg(port_));
    else
        setWindowTitle(QStringLiteral("%1 %2 - Error on Com Port: %3").arg(label(), model).arg(port_));
    lblInfo_->setText(why);
    showPortError();
}

void IcomWindow::Getfreq(const QString& strfreq)
{
    if (traits_.index == 0)
        Text3_->setText(strfreq);
    link_.setDelayCycles(delayCycles());
    link_.Getfreq(strfreq);
}

void IcomWindow::sendFrequency() { Getfreq(civ::tenDigitHz(freq_)); }

void IcomWindow::delay() { link_.delay(delayCycles()); }

void IcomWindow::SendMode(const QString& mode)
{
    if (traits_.index == 2) {
        if (commander_.up()) {
            commander_.send(freq_, mode);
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
        commander_.send(mhz, mode);
}

void IcomWindow::loadRigSettings()
{
    Rigselect1_->clear();
    Rigselect1_->addItems(modelIds(ModelColumn::Name, QStringLiteral("ICOM*")));
    Rigselect1_->setCurrentIndex(-1);
}

void IcomWindow::modelChosen(const QString& id)
{
    if (auto m = findModel(id)) {
        lblRigName_->setText(QStringLiteral("Rig 1 ") + m->name);
        txtBaud_->setText(m->baud);
        txtRigAddress_->setText(m->address);
        rigModelName_ = m->name;
        rigModelId_ = m->id;
        link_.setRigModelId(rigModelId_);
    }
    rigModelName_ = rigModelName_.trimmed();
    setMenuCaption(QString::fromLatin1(traits_.numberText) + captionModel(rigModelName_));
}

void IcomWindow::applyModel()
{
    if (Rigselect1_->currentIndex() < 0 || txtRigAddress_->text().isEmpty() || txtBaud_->text().isEmpty())
        return;
    Baud_->setCurrentText(txtBaud_->text());
    QString address = txtRigAddress_->text();
    address.remove(QLatin1Char('$'));
    RigAddress_->setText(address);
    rigModelId_ = Rigselect1_->currentText();
    link_.setRigModelId(rigModelId_);
    multiRigSettings_->hide();
    setCommport(comPortText().toInt());
}

void IcomWindow::vfoAB()
{
    lblInfo_->clear();
    if (!link_.portOpen())
        return;
    OtherVFO_->setText(vfoDisplayText(freq_));
    link_.setDelayCycles(delayCycles());
    link_.vfoAB();
}

void IcomWindow::initialize()
{
    // Opens the port again, a failed or lost one too, and asks the radio.
    lblInfo_->clear();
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

void IcomWindow::storeLinkKeys() { setIni(QStringLiteral("RigAddress"), RigAddress_->text()); }

QStringList IcomWindow::serialDevices() const { return rig::serialDevices(); }

QString IcomWindow::portDevice(int port) const { return comPortDevice(QString::number(port)); }

bool IcomWindow::setPortDevice(int port, const QString& path, QString* why)
{
    if (!isSerialDevicePath(path, why))
        return false;
    setComPortDevice(port, path);
    // The operator's choice survives a crash: the settings go to disk now.
    SaveINIFile();
    return true;
}

} // namespace qv::rig
