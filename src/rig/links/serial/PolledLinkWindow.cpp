/*
 * Connects a family's SerialLink to the rig window: watchLink turns link signals into captions,
 * info text and the family's hooks, and sequence, pause and trace calls pass straight to the link.
 * watchLink must come first, since serial_ is null until then and the forwarding calls dereference
 * it.
 */
#include "rig/links/serial/PolledLinkWindow.h"

#include "rig/frame/RigDatabase.h"
#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/LineDelay.h"
#include "rig/links/serial/SerialLink.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace qv::rig {

PolledLinkWindow::PolledLinkWindow(int index, RigContext& context, Services services, QWidget* parent)
    : RigWindowFrame(index, context, std::move(services), parent)
{
    lblRigName_->setText(QString::fromLatin1(traits_.serial.rigLabel));
    Rigselect1_->setPlaceholderText(QStringLiteral("Select Rig"));
}

void PolledLinkWindow::watchLink(SerialLink& link)
{
    serial_ = &link;
    // A failed open goes only to portFailed; on success the caption is shown and the earlier
    // failure cleared before linkOpened runs, so the family's hook sees both done.
    connect(&link, &SerialLink::opened, this, [this](bool ok, const QString& error) {
        if (!ok) {
            portFailed(error);
            return;
        }
        showOpenCaption(openCaption());
        portOpenedClearsFailure();
        linkOpened();
    });
    connect(&link, &SerialLink::lost, this, [this](const QString& why) { portLost(why); });
    connect(&link, &SerialLink::traffic, this, [this](const QString& t) { appendDebug(t); });
    connect(&link, &SerialLink::garbage, this, [this] {
        lblInfo_->setText(tr("The radio sent %1 that is no reply: dropped").arg(QLatin1String(traits_.serial.dropped)));
    });
    connect(&link, &SerialLink::noAnswer, this, [this] {
        setWindowTitle(openCaption() + QStringLiteral(" - no answer"));
        lblInfo_->setText(tr("no answer"));
        rigSilent();
    });
    connect(&link, &SerialLink::answered, this, [this] {
        showOpenCaption(openCaption());
        // Only the text that noAnswer set is cleared, so any other message in the info line
        // survives the radio's return.
        if (lblInfo_->text() == tr("no answer"))
            lblInfo_->clear();
        rigAnswered();
    });
}

void PolledLinkWindow::beginSequence() { serial_->beginSequence(); }

void PolledLinkWindow::endSequence() { serial_->endSequence(); }

// This queues a pause step on the link rather than sleeping; for example, 5,000,000 cycles gives
// round(50) = 50 ms.
void PolledLinkWindow::delay() { serial_->pause(delayMs(delayCycles())); }

void PolledLinkWindow::pauseFor(double cycles) { serial_->pause(delayMs(cycles)); }

bool PolledLinkWindow::portOpen() const { return serial_->portOpen(); }

void PolledLinkWindow::traceTraffic(bool on) { serial_->setTrafficWanted(on); }

void PolledLinkWindow::putSettingsAway()
{
    SettingsTab_->hide();
    multiRigSettings_->hide();
    resizewindow();
}

std::optional<SerialSettings> PolledLinkWindow::portSettings(int port)
{
    // The old link is closed before the lookup, so a port that names no device leaves nothing
    // open.
    port_ = port;
    serial_->closePort();
    QString why;
    const QString device = comPortDevice(QString::number(port), &why);
    if (device.isEmpty()) {
        portFailed(why);
        return std::nullopt;
    }
    SerialSettings s;
    s.device = device;
    // A baud box that is empty or holds no positive number reads as 0 and falls back to the
    // family's default; any stop-bit text but "2" means one stop bit.
    s.baud = Baud_->currentText().toInt() > 0 ? Baud_->currentText().toInt() : traits_.serial.baud;
    s.stopBits = cmbStopBit_->currentText() == QLatin1String("2") ? 2 : 1;
    s.rts = chkEnableRTS_->isChecked();
    s.dtr = chkEnableDTR_->isChecked();
    return s;
}

void PolledLinkWindow::loadRigSettings()
{
    Rigselect1_->clear();
    Rigselect1_->addItems(modelIds(traits_.serial.modelsByName ? ModelColumn::Name : ModelColumn::Id,
                                   QString::fromLatin1(traits_.serial.models), traits_.serial.supportedModels));
    // No row is selected afterwards, so applyModel does nothing until the operator picks a model.
    Rigselect1_->setCurrentIndex(-1);
}

void PolledLinkWindow::modelChosen(const QString& id)
{
    if (auto m = findModel(id)) {
        lblRigName_->setText(QString::fromLatin1(traits_.serial.modelLabel) + m->name);
        txtBaud_->setText(m->baud);
        rigModelName_ = m->name;
        rigModelId_ = m->id;
        modelFound(*m);
    }
    // An id with no row keeps the previous name and id, yet the name is trimmed and the menu
    // caption rebuilt either way.
    rigModelName_ = rigModelName_.trimmed();
    setMenuCaption(QString::fromLatin1(traits_.numberText) + menuModel());
}

void PolledLinkWindow::applyModel()
{
    if (Rigselect1_->currentIndex() < 0 || txtBaud_->text().isEmpty())
        return;
    // The model's baud goes into the baud box that portSettings reads; a port text that is no
    // number gives port 0.
    Baud_->setCurrentText(txtBaud_->text());
    multiRigSettings_->hide();
    setCommport(comPortText().toInt());
}

void PolledLinkWindow::initialize()
{
    lblInfo_->clear();
    setCommport(comPortText().toInt());
}

QStringList PolledLinkWindow::serialDevices() const { return rig::serialDevices(); }

QString PolledLinkWindow::portDevice(int port) const { return comPortDevice(QString::number(port)); }

bool PolledLinkWindow::setPortDevice(int port, const QString& path, QString* why)
{
    return takePortDevice(port, path, why);
}

} // namespace qv::rig
