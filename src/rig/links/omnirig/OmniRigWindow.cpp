/*
 * Reuses the rig window frame for a radio run by the OmniRig engine; the constructor removes the
 * port page and model choice and adds the rig 2 and Configure buttons. openOmniRig creates the
 * engine once loading finishes, checks its version and attaches to rig 1. readOmniRig copies the
 * selected rig's frequency and mode into the window on each change signal for that rig and on
 * activation. Writes go straight to the selected rig, and every method returns early without one.
 */
#include "rig/links/omnirig/OmniRigWindow.h"

#include "platform/Prompter.h"
#include "platform/peers/OmniRigEngine.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigContext.h"
#include "rig/links/omnirig/OmniRigModes.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace qv::rig {

OmniRigWindow::OmniRigWindow(int index, RigContext& context, Services services, QWidget* parent)
    : RigWindowFrame(index, context, std::move(services), parent)
{
    Command2_->setText(QStringLiteral("OmniRig #1"));
    Command19_ = new QPushButton(QStringLiteral("OmniRig #2"), frameRig1_);
    Command19_->setObjectName(QStringLiteral("Command19"));
    addToModeRow(Command19_);
    connect(Command19_, &QPushButton::clicked, this, [this] { selectOmniRig(2); });

    // The engine owns the serial port: no port page here.
    for (int i = 0; i < SettingsTab_->count(); ++i)
        if (SettingsTab_->tabText(i) == QLatin1String("Port")) {
            // removeTab leaves the page widget alive, so it is hidden first; the loop stops at the
            // first match because indices shift after a removal.
            SettingsTab_->widget(i)->hide();
            SettingsTab_->removeTab(i);
            break;
        }
    // The set-up frame: no model list, the engine's own configuration.
    for (QWidget* w : std::initializer_list<QWidget*>{Rigselect1_, txtBaud_, Command4_})
        w->hide();
    lblRigName_->setText(QStringLiteral("This interface uses OmniRig OLE, OmniRig MUST be installed on you computer"));
    lblRigName_->setWordWrap(true);
    Command18_ = new QPushButton(QStringLiteral("Configure"), multiRigSettings_);
    Command18_->setObjectName(QStringLiteral("Command18"));
    // The Configure button joins the multi-rig box only when that box has a layout.
    if (auto* box = multiRigSettings_->layout())
        box->addWidget(Command18_);
    connect(Command18_, &QPushButton::clicked, this, [this] {
        // Clicked before an engine exists, or after a failed open, the button does nothing.
        if (OmniRigEngine_)
            OmniRigEngine_->setDialogVisible(true);
    });
}

OmniRigWindow::~OmniRigWindow() = default;

bool OmniRigWindow::event(QEvent* e)
{
    // readOmniRig returns without a selected rig, so an activation before the open changes
    // nothing.
    if (e->type() == QEvent::WindowActivate)
        readOmniRig();
    return RigWindowFrame::event(e);
}

void OmniRigWindow::openOmniRig()
{
    // A second call keeps the engine already made.
    if (OmniRigEngine_)
        return;
    OmniRigEngine_ = OmniRigEngine::create();
    if (!OmniRigEngine_ || !omnirig::versionAccepted(OmniRigEngine_->interfaceVersion())) {
        // A failed open keeps no engine, so a later openOmniRig tries again.
        OmniRigEngine_.reset();
        lblInfo_->setText(tr("OmniRig is not installed"));
        // Told once the window stands on the screen, so the message belongs to
        // something the operator sees.
        QTimer::singleShot(0, this, [] {
            Prompter::instance().message(QStringLiteral("OmniRig is not installed or has a wrong version number"));
        });
        return;
    }
    connect(OmniRigEngine_.get(), &OmniRigEngine::ParamsChange, this, [this](int rig, int) {
        // Changes of the other rig are ignored; the second argument is unused.
        if (rig == SelectedRigNumber)
            readOmniRig();
    });
    connect(OmniRigEngine_.get(), &OmniRigEngine::StatusChange, this, [this](int rig) {
        if (rig == SelectedRigNumber)
            showOmniRigStatus();
    });
    selectOmniRig(1);
}

void OmniRigWindow::selectOmniRig(int number)
{
    if (!OmniRigEngine_)
        return;
    SelectedRigNumber = number;
    if (number == 1)
        SelectedRig = OmniRigEngine_->rig1();
    else if (number == 2)
        SelectedRig = OmniRigEngine_->rig2();
    showOmniRigStatus();
    readOmniRig();
}

void OmniRigWindow::showOmniRigStatus()
{
    // The generic title stands until a rig is selected.
    setWindowTitle(QStringLiteral("OMNIRIG INTERFACE"));
    if (SelectedRig)
        setWindowTitle(omnirig::caption(SelectedRig->rigType(), SelectedRigNumber, SelectedRig->statusText()));
}

void OmniRigWindow::readOmniRig()
{
    if (!SelectedRig)
        return;
    // Hz to MHz: 14074000 reads as 14.074, which also becomes the log frequency.
    const double mhz = SelectedRig->getRxFrequency() / 1000000.0;
    freq_ = mhz;
    context_.RigLogFreq = mhz;
    setVfoText(vfoDisplayText(freq_));
    showMode(omnirig::modeText(SelectedRig->mode()));
}

void OmniRigWindow::sendfreq(double hz)
{
    if (!SelectedRig)
        return;
    const double whole = std::round(hz);
    // Rejects negatives, NaN (both tests fail) and anything beyond the qint32 range; 14.0745 MHz
    // arrives as 14074500 Hz.
    if (!(whole >= 0 && whole <= 2147483647.0))
        return;
    SelectedRig->setFreq(qint32(whole));
}

void OmniRigWindow::SendMode(const QString& mode)
{
    if (!SelectedRig)
        return;
    // SSB picks its side from the window's current frequency; a mode text that modeValue doesn't
    // know writes nothing.
    if (auto v = omnirig::modeValue(mode, freq_))
        SelectedRig->setMode(*v);
}

void OmniRigWindow::vfoAB()
{
    if (!SelectedRig)
        return;
    // The displayed frequency is copied to the other VFO before the swap is written.
    OtherVFO_->setText(VFO_->text());
    SelectedRig->setVfo(omnirig::kVfoSwap);
}

void OmniRigWindow::releaseOmniRig()
{
    // Without a rig pointer portOpen is false and each write returns early; a rig number of 0
    // matches no change signal.
    SelectedRig = nullptr;
    SelectedRigNumber = 0;
    OmniRigEngine_.reset();
}

} // namespace qv::rig
