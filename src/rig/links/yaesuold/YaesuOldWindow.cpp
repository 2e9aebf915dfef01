/*
 * Runs an older Yaesu radio over a YaesuOldLink from a polling window. Opening the link sets the
 * rig type from the model name on both window and link and then starts polling; pollTick sends a
 * status request each period, and the link's report signal updates the frequency and mode shown.
 * Each command wraps its blocks in one link sequence that turns polling off, sends and turns it
 * back on, and turning it on queues a discard step so bytes received meanwhile are dropped. Type-7
 * radios need an opening block, a closing block and a pause between blocks, and the window sets
 * the echo the link must drop.
 */
#include "rig/links/yaesuold/YaesuOldWindow.h"

#include "platform/Prompter.h"
#include "rig/frame/HandOver.h"
#include "rig/frame/RigDatabase.h"
#include "rig/frame/ui/PollingPage.h"
#include "rig/links/serial/LineDelay.h"
#include "rig/links/yaesuold/YaesuOldCat.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <cmath>

namespace qv::rig {

namespace {

// The block that ends each type-7 sequence; pollTick, SendFreq7, SendMode, INIT and the type-7
// farewell all send it.
const QByteArray kClosing = yaesuold::block(0, 0, 0, 0, 0x0B);

} // namespace

YaesuOldWindow::YaesuOldWindow(int index, RigContext& context, Services services, QWidget* parent)
    : PolledLinkWindow(index, context, std::move(services), parent)
{

    // The page's timer calls pollTick once per period.
    polling_ = new PollingPage(SettingsTab_, [this] { pollTick(); }, this);
    polling_->closeRows();

    // "INIT" wakes an FT-767 family radio; only those show it.
    Command14_ = new QPushButton(QStringLiteral("INIT"), frameRig1_);
    Command14_->setObjectName(QStringLiteral("Command14"));
    // Stays hidden until applyRigType sees type 7.
    Command14_->hide();
    addToModeRow(Command14_);

    connect(Command14_, &QPushButton::clicked, this, [this] { INIT(); });

    watchLink(link_);
    connect(&link_, &YaesuOldLink::report, this, [this](double mhz, const QString& mode) {
        showFrequency(mhz);
        // Type 99 never changes the mode shown, and an empty mode from any type leaves it as it
        // is.
        if (intRigType != 99 && !mode.isEmpty())
            showMode(mode);
    });
}

QString YaesuOldWindow::prefix() const { return QString::fromLatin1(traits_.serial.captionName); }

QString YaesuOldWindow::modelPart() const
{
    QString name = rigModelName_;
    // Every "Yaesu" is removed regardless of case, so "Yaesu FT-817" gives " FT-817" with its
    // leading space.
    name.remove(QStringLiteral("Yaesu"), Qt::CaseInsensitive);
    return name;
}

QString YaesuOldWindow::openCaption() const
{
    // With no model name the prefix loses its trailing space before " on Com ".
    const QString start = rigModelName_.isEmpty() ? prefix().trimmed() : prefix() + modelPart();
    return start + QStringLiteral(" on Com ") + QString::number(port_);
}

void YaesuOldWindow::portNotOpen(const QString& suffix) { setWindowTitle(prefix() + modelPart() + suffix); }

// ---- port and model ----

void YaesuOldWindow::setCommport(int port)
{
    // Polling is turned off before the port changes; when portSettings yields nothing, the link
    // keeps its old port.
    Polling(false);
    if (const auto s = portSettings(port))
        link_.setCommport(*s);
}

void YaesuOldWindow::linkOpened()
{
    // The link needs the type before any reply is collected, because its reply length and its
    // type-7 echo and ignore handling depend on it.
    intRigType = yaesuold::setRigType(rigModelName_);
    link_.setRigType(intRigType);
    link_.beginSequence();
    // Only type 1 gets a block with opcode 0 ahead of the discard step.
    if (intRigType == 1)
        link_.sendBlock(yaesuold::block(0, 0, 0, 0, 0x00));
    link_.discardHere();
    delay();
    Polling(true);
    link_.endSequence();
    putSettingsAway();
    // Runs after polling starts; the type decides which buttons stay usable.
    applyRigType(intRigType);
}

void YaesuOldWindow::portFailed(const QString& why)
{
    setWindowTitle(prefix() + modelPart() + QString::fromLatin1(traits_.serial.portError)
                   + QString::number(port_));
    showPortFailure(why);
}

void YaesuOldWindow::portLost(const QString& why)
{
    setWindowTitle(prefix() + modelPart() + QStringLiteral(" - Line lost on Com ") + QString::number(port_));
    polling_->setLamp(false);
    lineLost(why);
}

void YaesuOldWindow::applyRigType(int type)
{
    Command14_->hide();
    // Command1_ shows only when Windowtype is not 1 and is disabled for types 7, 9, 99 and 100;
    // type 8 also hides it and disables the RTTY mode button.
    Command1_->setVisible(Windowtype != 1);
    Command1_->setEnabled(true);
    modeButtons_[3]->setEnabled(true);   // RTTY
    if (type == 8) {
        Command1_->hide();
        Command1_->setEnabled(false);
        modeButtons_[3]->setEnabled(false);
    }
    if (type == 7 || type == 9 || type == 99 || type == 100)
        Command1_->setEnabled(false);
    if (type == 7) {
        Command14_->setVisible(Windowtype != 1);
        Command14_->setEnabled(true);
    }
}

void YaesuOldWindow::restoreLinkKeys()
{
    loadRigSettings();
    polling_->restorePeriod(ini(QStringLiteral("PollingPeriod"), QStringLiteral("1000")));
}

void YaesuOldWindow::storeLinkKeys() { setIni(QStringLiteral("PollingPeriod"), polling_->periodBox()->text()); }

void YaesuOldWindow::releasePort()
{
    // Read before Polling(false), which on a closed port only rewrites the caption.
    const bool open = link_.portOpen();
    Polling(false);
    polling_->stop();
    if (!open) {
        link_.closePort();
        return;
    }
    // The radio's farewell leaves before the port closes; the closing window
    // waits for it, so only the two types that get one pause at all.
    const int pauseMs = delayMs(delayCycles());
    LineSequence farewell;
    if (intRigType == 1)
        farewell.push_back({yaesuold::block(0, 0, 0, 0, 0x80), pauseMs});
    if (intRigType == 7) {
        farewell.push_back({yaesuold::block(0, 0, 0, 1, 0x00), pauseMs});
        farewell.push_back({kClosing, pauseMs});
    }
    if (farewell.empty())
        link_.closePort();
    else
        link_.closeWith(farewell);
}

// ---- polling ----

void YaesuOldWindow::Polling(bool on)
{
    // On a closed port the timer, echo and ignore flag stay as they are; only the caption changes.
    if (!link_.portOpen()) {
        portNotOpen(QString::fromLatin1(traits_.serial.pollingError));
        return;
    }
    if (!on) {
        polling_->stop();
        link_.setEcho({});
        // With polling off, a type-7 link drops every byte it receives and expects no echo.
        link_.setIgnoreByte(true);
        return;
    }
    // What the radio said meanwhile is no answer to anything polled.
    link_.beginSequence();
    delay();
    // The discard step comes after the delay, so anything received during the pause is thrown away
    // as well.
    link_.discardHere();
    link_.endSequence();
    polling_->start();
    // The first echo to drop is this block; pollTick replaces it with each request it sends.
    link_.setEcho(yaesuold::block(0, 0, 0, 0, 0x01));
    link_.setIgnoreByte(false);
}

void YaesuOldWindow::pollTick()
{
    if (!link_.portOpen())
        return;
    polling_->blink();
    constexpr unsigned kRead = LineKind::ReadFreq | LineKind::ReadMode;
    if (intRigType != 7) {
        // Each tick for a type other than 7 is a single request, marked as asking for a reply.
        link_.sendBlock(yaesuold::statusRequest(intRigType), kRead, true);
        return;
    }
    // The FT-767 echoes each block; the status follows the closing block.
    const QByteArray request = yaesuold::statusRequest(7, FT767PollToggle);
    link_.beginSequence();
    link_.discardHere();
    // Only the closing block is marked as asking, because the status follows it; the request's own
    // five-byte echo is what setEcho below tells the link to drop.
    link_.sendBlock(request, kRead);
    delay();
    link_.sendBlock(kClosing, kRead, true);
    link_.endSequence();
    link_.setEcho(request);
    // Alternates the next request's P4 between 1 and 0.
    FT767PollToggle = !FT767PollToggle;
}

// ---- commands ----

void YaesuOldWindow::sendFrequency()
{
    // Types 8, 9, 99, 10, 100 and 1000 all end in the same f4..f1 0A block; an unknown type sends
    // nothing.
    switch (intRigType) {
    case 1: case 2: sendfreq(freq_); break;
    case 7: SendFreq7(freq_); break;
    case 8: case 10: SendFreq1000(freq_); break;
    case 9: case 99: SendFreq9(freq_); break;
    case 100: case 1000: SendFreq1000D(freq_); break;
    default: break;
    }
}

void YaesuOldWindow::sendfreq(double mhz)
{
    if (!link_.portOpen()) {
        portNotOpen(QStringLiteral(" error - Port Not Open (freq)"));
        return;
    }
    link_.beginSequence();
    // Polling(false) inside the sequence stops the timer, and Polling(true) queues a discard after
    // the block, so the radio's answer to it is dropped.
    Polling(false);
    // Types 1 and 2 share one block layout, so any type sent through here other than 1 uses type
    // 2's.
    link_.sendBlock(yaesuold::setFrequencyBlock(intRigType == 1 ? 1 : 2, mhz), LineKind::SetFreq);
    Polling(true);
    link_.endSequence();
}

void YaesuOldWindow::sendFrequencyBlock(double mhz)
{
    if (!link_.portOpen()) {
        portNotOpen(QStringLiteral(" error - Port Not Open 1000"));
        return;
    }
    link_.beginSequence();
    Polling(false);
    link_.sendBlock(yaesuold::setFrequencyBlock(10, mhz), LineKind::SetFreq);
    Polling(true);
    link_.endSequence();
}

void YaesuOldWindow::SendFreq7(double mhz)
{
    if (!link_.portOpen()) {
        portNotOpen(QStringLiteral(" error - Port Not Open 1000"));
        return;
    }
    const QByteArray f = yaesuold::setFrequencyBlock(7, mhz);
    link_.beginSequence();
    Polling(false);
    // The type-7 frame: an opcode-0 block and kClosing, then the frequency block and kClosing
    // again, with a pause after each.
    link_.sendBlock(yaesuold::block(0, 0, 0, 0, 0x00), LineKind::SetFreq);
    delay();
    link_.sendBlock(kClosing, LineKind::SetFreq);
    delay();
    link_.sendBlock(f, LineKind::SetFreq);
    delay();
    link_.sendBlock(kClosing, LineKind::SetFreq);
    delay();
    Polling(true);
    link_.endSequence();
}

void YaesuOldWindow::SendMode(const QString& mode)
{
    // On a closed port Polling(false) sets a caption that portNotOpen then replaces.
    Polling(false);
    if (!link_.portOpen()) {
        portNotOpen(QStringLiteral(" error - Port Not Open"));
        return;
    }
    link_.beginSequence();
    if (intRigType == 7) {
        link_.sendBlock(yaesuold::block(0, 0, 0, 0, 0x00), LineKind::SetMode);
        delay();
        link_.sendBlock(kClosing, LineKind::SetMode);
        delay();
        link_.sendBlock(yaesuold::setModeBlock(7, mode), LineKind::SetMode);
        delay();
        link_.sendBlock(kClosing, LineKind::SetMode);
        delay();
    } else {
        // For a type with no mode table setModeBlock is empty and sendBlock drops it, so only the
        // polling restart goes out.
        link_.sendBlock(yaesuold::setModeBlock(intRigType, mode), LineKind::SetMode);
    }
    Polling(true);
    link_.endSequence();
}

void YaesuOldWindow::vfoAB()
{
    // Type 1 has no VFO swap here, so nothing changes, not even the other-VFO box.
    if (intRigType == 1)
        return;
    if (!link_.portOpen()) {
        portNotOpen(QStringLiteral(" error - Port Not Open VFO A/B"));
        return;
    }
    // The display keeps the frequency until the radio's next reply names the
    // VFO now in use; the other box shows the one left.
    OtherVFO_->setText(vfoDisplayText(freq_));
    link_.beginSequence();
    Polling(false);
    // Only types 2 and 10 have a swap block; for any other type only the polling restart goes out.
    if (intRigType == 2)
        link_.sendBlock(yaesuold::block(0, 0, 0, 0, 0x81));
    else if (intRigType == 10)
        link_.sendBlock(yaesuold::block(0, 0, 0, 1, 0x05));
    Polling(true);
    link_.endSequence();
}

void YaesuOldWindow::INIT()
{
    // With the port closed nothing is queued and no echo is set.
    if (!link_.portOpen())
        return;
    link_.beginSequence();
    link_.discardHere();
    link_.sendBlock(yaesuold::block(0, 0, 0, 0, 0x00));
    delay();
    link_.sendBlock(kClosing);
    link_.endSequence();
    // The radio's echo of the opening block is the next five collected bytes the link drops.
    link_.setEcho(yaesuold::block(0, 0, 0, 0, 0x00));
}

} // namespace qv::rig
