/*
 * Keeps the bridge to CI-V Commander through a CommanderConversation. InitialiseDDE always tears
 * down any earlier conversation. When starting, it sets up four hot links, then either takes the
 * program's current frequency or pushes the window's own, and marks the bridge up. While the
 * bridge is up, changes from the program arrive in onChanged and leave as frequency and mode
 * signals, and sendDDE executes a combined frequency-and-mode command. Link and execute errors go
 * through down(), which shows a message and clears up_. The caption signal keeps the window title
 * in step with suffix_.
 */
#include "rig/links/icom/CommanderBridge.h"

#include "platform/Prompter.h"
#include "platform/peers/CommanderConversation.h"

namespace qv::rig {

namespace {

const QString kUi = QStringLiteral("CIV_CommanderUI");
const QString kServer = QStringLiteral("DDEServer");

QString field(const QString& name, const QString& value)
{
    // The length prefix is the value's size: field("xcvrMode", "USB") gives "<xcvrMode:3>USB".
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(value.size()) + QLatin1Char('>') + value;
}

QString trueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

} // namespace

CommanderBridge::CommanderBridge(QObject* parent) : QObject(parent) {}

CommanderBridge::~CommanderBridge() = default;

QString CommanderBridge::kHzText(double mhz) { return QString::number(mhz * 1000.0, 'g', 12); }

QString CommanderBridge::command(const QString& kHz, const QString& modeText)
{
    return QStringLiteral("000xcvrfreqmode") + field(QStringLiteral("xcverfreq"), kHz)
           + field(QStringLiteral("xcvrMode"), modeText) + field(QStringLiteral("preservesplitanddual"), QStringLiteral("Y"));
}

void CommanderBridge::InitialiseDDE(bool start, double freqMHz, const QString& windowMode)
{
    // Tearing down first means a repeated start never leaves two conversations connected, and
    // every call, stop or start, first reports the bridge down.
    if (conversation_)
        conversation_->unlinkAll();
    conversation_.reset();
    suffix_.clear();
    up_ = false;
    Q_EMIT stateChanged(false);
    if (start) {
        conversation_ = CommanderConversation::create();
        connect(conversation_.get(), &CommanderConversation::changed, this, &CommanderBridge::onChanged);
        const std::pair<QString, QString> links[] = {
            {kUi, QStringLiteral("FreqDisplay")},
            {kServer, QStringLiteral("Mode")},
            {kServer, QStringLiteral("RadioMode")},
            {kServer, QStringLiteral("DDECommand")},
        };
        for (const auto& [topic, item] : links) {
            // A returned error means the link failed. The first failure abandons the remaining
            // links and the conversation.
            if (auto e = conversation_->link(topic, item)) {
                conversation_->unlinkAll();
                conversation_.reset();
                suffix_.clear();
                Q_EMIT caption(portCaption_);
                // down() reads up_, which is still false here, so its message says "False".
                down(QStringLiteral("COMMANDER Interface not Initialised."), e->number, e->description);
                return;
            }
        }
        suffix_ = QStringLiteral(" Commander DDE");
        up_ = true;
        Q_EMIT stateChanged(true);
        // The program reports kHz: "14074" becomes 14.074 MHz. Text that is not a number gives
        // error 13 and nothing is sent. An empty text, or a value of zero or less, pushes the
        // window's own frequency and mode instead.
        const QString f = conversation_->value(QStringLiteral("FreqDisplay")).trimmed();
        bool ok = false;
        const double kHz = f.toDouble(&ok);
        if (!f.isEmpty() && !ok) {
            // A frequency that is no number: told, the rest stays as it got.
            Prompter::instance().message(QStringLiteral("error - 13"));
        } else if (ok && kHz > 0) {
            Q_EMIT frequency(kHz / 1000.0);
            Q_EMIT mode(conversation_->value(QStringLiteral("RadioMode")));
        } else {
            // up_ was set just above, so sendDDE's check passes and the window's values reach the
            // program.
            sendDDE(freqMHz, windowMode);
        }
    }
    // Reached on a stop and on a successful start; the failure path above has already emitted its
    // own caption.
    Q_EMIT caption(portCaption_ + suffix_);
}

void CommanderBridge::sendDDE(double mhz, const QString& modeText)
{
    if (up_)
        UpdateXCVRFreqMode(kHzText(mhz), modeText);
}

void CommanderBridge::UpdateXCVRFreqMode(const QString& kHz, const QString& modeText)
{
    if (!conversation_)
        return;
    // On an error the conversation is kept, but down() clears up_. Later sendDDE calls then do
    // nothing, and onChanged ignores updates until InitialiseDDE runs again.
    if (auto e = conversation_->execute(kServer, command(kHz, modeText))) {
        suffix_.clear();
        Q_EMIT caption(portCaption_);
        down(QStringLiteral("COMMANDER Interface not initialised/"), e->number, e->description);
    }
}

void CommanderBridge::down(const QString& what, int number, const QString& description)
{
    // up_ is shown before it is cleared: "True" when a command fails on a live bridge.
    Prompter::instance().message(portCaption_ + QLatin1Char('\n') + what + trueFalse(up_) + QLatin1Char('\n')
                                 + QStringLiteral("Error: ") + QString::number(number) + QLatin1Char(' ') + description);
    up_ = false;
    Q_EMIT stateChanged(false);
}

void CommanderBridge::onChanged(const QString& item, const QString& value)
{
    // Updates that arrive while the bridge is down are dropped, even if a conversation still
    // exists.
    if (!up_)
        return;
    if (item == QLatin1String("FreqDisplay")) {
        // A value that is no number leaves the display as it is.
        bool ok = false;
        const double kHz = value.trimmed().toDouble(&ok);
        if (ok && kHz > 0)
            Q_EMIT frequency(kHz / 1000.0);
    } else if (item == QLatin1String("RadioMode")) {
        Q_EMIT mode(value);
    }
}

} // namespace qv::rig
