/*
 * Drives one keyer over a serial line. setCommport opens the port at 1200 baud, and opened sends
 * host close, host open and the set-up as one sequence. The keyer becomes active once its version
 * arrives after the host-open mark and the set-up is out; a foreign answer or the answer timeout
 * ends in noKeyer. Once active, received chunks are split into status messages and emitted, and
 * keyAhead holds characters on the line. close sends the farewell on the old line and attaches a
 * fresh one.
 */
#include "station/winkey/WinkeyLink.h"

#include "rig/links/serial/ComPortMap.h"
#include "rig/links/serial/SerialLine.h"

#include <QTimer>

namespace qv::winkey {

namespace {

// The discard mark of the host-open step: what came before it is no answer.
constexpr int kHostOpenMark = 1;

} // namespace

WinkeyLink::WinkeyLink(QObject* parent) : QObject(parent)
{
    answerWait_.setSingleShot(true);
    // The timeout acts only while activating; a late timeout after activation or close does
    // nothing.
    connect(&answerWait_, &QTimer::timeout, this, [this] {
        if (activating_)
            noKeyer();
    });
    attachLine();
}

WinkeyLink::~WinkeyLink() = default;

void WinkeyLink::attachLine()
{
    line_ = new rig::SerialLine(this);
    connect(line_, &rig::SerialLine::opened, this, &WinkeyLink::opened);
    connect(line_, &rig::SerialLine::discarded, this, [this](int mark) {
        // Marks from other steps are ignored. At the host-open mark, collecting starts afresh, so
        // bytes from before host open never count as an answer.
        if (mark == kHostOpenMark && activating_) {
            listening_ = true;
            answer_.clear();
        }
    });
    // The set-up is on the wire: the keyer is active once its version came.
    connect(line_, &rig::SerialLine::asked, this, [this] {
        if (!activating_)
            return;
        // The version may already have arrived, in which case weighing again activates at once;
        // otherwise the answer wait starts.
        setUpOut_ = true;
        weighAnswer();
        if (activating_)
            answerWait_.start(kAnswerMs);
    });
    // Counts held characters that were sent; the received handler marks that many idle reports as
    // keyed ahead.
    connect(line_, &rig::SerialLine::heldSent, this, [this](int count) { keyedAhead_ += count; });
    connect(line_, &rig::SerialLine::received, this, [this](const QByteArray& bytes) {
        if (activating_ || !open_) {
            // Until the keyer is active only its answer to host open counts.
            if (activating_ && listening_) {
                answer_ += bytes;
                weighAnswer();
            }
            // Bytes before activation are not passed on as status, and no held count carries over.
            keyedAhead_ = 0;
            return;
        }
        for (Status s : messages(bytes)) {
            if (s.kind == Status::Kind::Idle && keyedAhead_ > 0) {
                s.keyedAhead = true;
                --keyedAhead_;
            }
            Q_EMIT status(s);
        }
        // The count covers only the chunk just received; any surplus is dropped.
        keyedAhead_ = 0;
    });
    connect(line_, &rig::SerialLine::lost, this, [this](const QString& error) {
        open_ = false;
        active_ = false;
        activating_ = false;
        answerWait_.stop();
        // The caption carries the line's error text and the port number.
        caption_ = QStringLiteral("WK Error ") + QString::number(kErrPort) + QStringLiteral(" on Port ") +
                   QString::number(port_) + QStringLiteral(" (") + error + QLatin1Char(')');
        Q_EMIT changed();
    });
}

QString WinkeyLink::statusText() const
{
    // Active takes precedence; the no-keyer text names the port.
    if (active_)
        return QStringLiteral("Winkey Status: Active");
    if (noAnswer_)
        return QStringLiteral("Winkey Status: Not Active - no keyer answered on COM") + QString::number(port_);
    return QStringLiteral("Winkey Status: Not Active");
}

void WinkeyLink::weighAnswer()
{
    if (!activating_)
        return;
    if (answerIsForeign(answer_)) {
        noKeyer();
        return;
    }
    const std::optional<int> v = versionOf(answer_);
    // Both are needed. A version that comes before the set-up is out waits for the asked signal,
    // which weighs again.
    if (!v || !setUpOut_)
        return;
    answerWait_.stop();
    version_ = *v;
    activating_ = false;
    listening_ = false;
    active_ = true;
    Q_EMIT changed();
}

void WinkeyLink::noKeyer()
{
    // Whatever sits on this line is no keyer: nothing more is written to it.
    answerWait_.stop();
    activating_ = false;
    listening_ = false;
    active_ = false;
    open_ = false;
    // noAnswer_ stays set until the next setCommport, so statusText keeps naming the port.
    noAnswer_ = true;
    line_->close();
    caption_ = QStringLiteral("WK: no keyer answered on COM") + QString::number(port_);
    Q_EMIT changed();
    Q_EMIT portFailed();
}

void WinkeyLink::setCommport(int port, const WinkeySetup& setup)
{
    // Every flag is reset before a new open, so an answer or version from the last port cannot
    // carry into this one.
    if (open_ || opening_)
        line_->close();
    open_ = false;
    active_ = false;
    activating_ = false;
    listening_ = false;
    setUpOut_ = false;
    noAnswer_ = false;
    version_ = 0;
    answer_.clear();
    answerWait_.stop();
    port_ = port;
    setup_ = setup;
    QString why;
    // Ports outside 1..30 skip the lookup. An empty device goes straight to the failure path of
    // opened, with the lookup's reason when it gave one.
    const QString device = port >= 1 && port <= 30 ? rig::comPortDevice(QString::number(port), &why) : QString();
    if (device.isEmpty()) {
        opened(false, why.isEmpty() ? QStringLiteral("Invalid port number") : why);
        return;
    }
    rig::SerialSettings s;
    s.device = device;
    s.baud = 1200;
    s.settleMs = 0;
    // opening_ lets close and a later setCommport close a line that has not reported yet.
    opening_ = true;
    line_->open(s);
}

void WinkeyLink::opened(bool ok, const QString& error)
{
    opening_ = false;
    if (!ok) {
        open_ = false;
        active_ = false;
        caption_ = QStringLiteral("WK Error ") + QString::number(kErrPort) + QStringLiteral(" on Port ") +
                   QString::number(port_) + QStringLiteral(" (") + error + QLatin1Char(')');
        Q_EMIT changed();
        Q_EMIT portFailed();
        return;
    }
    open_ = true;
    activating_ = true;
    // Host close, the keyer's time to settle, host open, and the set-up: one
    // sequence with its pauses on the line's own thread.
    rig::LineSequence seq;
    seq.push_back({hostClose(), kPauseMs});
    // The empty step only adds a pause.
    seq.push_back({QByteArray(), kPauseMs});
    // What the line held before host open is no answer to it.
    seq.push_back({hostOpen(), kPauseMs, false, kHostOpenMark});
    // A Winkey 2 gets four zero bytes after host open, before the commands.
    if (setup_.wk2)
        for (int i = 0; i < 4; ++i)
            seq.push_back({QByteArray(1, '\0'), 0});
    auto add = [&seq](Setting s, int value) {
        // A value that does not fit a byte drops that command from the sequence instead of failing
        // the sequence.
        if (const std::optional<QByteArray> b = commandBytes(s, value))
            seq.push_back({*b, 0});
    };
    add(Setting::Speed, setup_.speed);
    // This mode write goes out as fixed bytes, before the boxes' own mode below.
    seq.push_back({QByteArray("\x0E\xC7", 2), 0});
    add(Setting::Weight, setup_.weight);
    add(Setting::DitDahRatio, setup_.ratio);
    add(Setting::Switchpoint, setup_.switchpoint);
    add(Setting::Farnsworth, setup_.farnsworth);
    add(Setting::Sidetone, setup_.sidetone);
    add(Setting::Mode, setup_.mode);
    // A negative pin option leaves the pin configuration out.
    if (setup_.pinOption >= 0)
        add(Setting::PinConfig, pinByte(setup_.pinOption));
    // The sequence always holds the three opening steps, so back() exists. Its asks flag makes the
    // line signal asked once the set-up is written.
    seq.back().asks = true;
    line_->send(seq);
    caption_ = (setup_.wk2 ? QStringLiteral("Winkey2 on Comm ") : QStringLiteral("Winkey1 on Comm ")) + QString::number(port_);
    Q_EMIT changed();
}

void WinkeyLink::write(const QByteArray& bytes)
{
    // Writes go out while activating too; only a closed link or empty bytes are ignored.
    if (!open_ || bytes.isEmpty())
        return;
    line_->send({rig::LineStep{bytes, 0}});
}

void WinkeyLink::keyAhead(const QByteArray& characters)
{
    // Characters are held only once the keyer is active, and each one goes as its own hold.
    if (!open_ || activating_)
        return;
    for (char c : characters)
        line_->hold(QByteArray(1, c), char(0xC0), QByteArray("\xC2\xC6", 2));
}

QByteArray WinkeyLink::takeBack() { return line_->takeBackHeld(); }

int WinkeyLink::ahead() const { return line_->heldCount(); }

void WinkeyLink::close()
{
    const bool wasOpen = open_;
    open_ = false;
    active_ = false;
    activating_ = false;
    listening_ = false;
    answerWait_.stop();
    // Without an open line, only a pending open is cancelled and no farewell is sent.
    if (!wasOpen) {
        if (opening_)
            line_->close();
        opening_ = false;
        return;
    }
    // The farewell leaves on the old line, which closes itself once it is out;
    // this link takes a fresh line for a later opening.
    rig::SerialLine* old = line_;
    // Held characters are dropped and the old line's signals are cut, so the link ignores its
    // farewell traffic.
    old->takeBackHeld();
    old->disconnect(this);
    old->setParent(nullptr);
    old->send({rig::LineStep{clearBuffer(), 0}, rig::LineStep{hostClose(), kFarewellMs}});
    // The poll timer is a child of the old line and dies with it; every 10 ms it checks whether
    // the farewell has left.
    auto* wait = new QTimer(old);
    connect(wait, &QTimer::timeout, old, [old, wait] {
        if (old->waitingSequences() == 0) {
            wait->stop();
            // The last pause runs on the line's thread; give it its time.
            QTimer::singleShot(kFarewellMs + 100, old, [old] { old->deleteLater(); });
        }
    });
    wait->start(10);
    // The fresh line is ready for the next setCommport.
    attachLine();
    Q_EMIT changed();
}

} // namespace qv::winkey
