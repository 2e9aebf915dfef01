/*
 * Drives the packet link of one cluster window. The engine's frames arrive through poll, which
 * runs on a periodic timer and on the engine's framesWaiting signal. Each frame goes through
 * Getstatus, which updates the status box, button caption and caption words, and through takeData,
 * which cuts data frames into lines for lineReceived. The DDE conversation feeds winpackChanged
 * with pushed lines and status. Connect and disconnect steps block in waitFor, a nested event loop
 * watching status_ or linkState; while it runs, waiting_ makes the three connect and disconnect
 * actions return at once. changed() follows each visible change.
 */
#include "cluster/link/PacketLink.h"

#include "cluster/link/NodeText.h"
#include "cluster/link/AgwEngine.h"
#include "platform/peers/PacketDdeConversation.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRegularExpression>

namespace qv {

namespace {

// The DDE topic shared by every link and execute call in this file.
const QString kWinpackTopic = QStringLiteral("Packet|WinpDDE");

bool beginsWith(const QString& text, const char* word)
{
    return text.startsWith(QLatin1String(word), Qt::CaseInsensitive);
}

} // namespace

// mid(15, 22) takes at most 22 characters from index 15; a status shorter than 16 characters
// yields an empty string and so reads as not connected.
bool winpackStatusConnected(const QString& status)
{
    return status.mid(15, 22).contains(QLatin1String(" Connected"), Qt::CaseInsensitive);
}

PacketLink::PacketLink(QObject* parent)
    : QObject(parent), engine_(std::make_unique<AgwEngine>()), dde_(PacketDdeConversation::create())
{
    // The timer is started only in AGW after registration, and stopped in engineLost and
    // closeLink.
    connect(&pollTimer_, &QTimer::timeout, this, &PacketLink::poll);
    // Frames are taken as soon as they come, not only on the timer.
    connect(engine_.get(), &AgwEngine::framesWaiting, this, &PacketLink::poll, Qt::QueuedConnection);
    // Both engine signals are queued, so poll and engineLost run from the event loop, not inside
    // the engine call that emitted them.
    connect(engine_.get(), &AgwEngine::linkLost, this, &PacketLink::engineLost, Qt::QueuedConnection);
    connect(dde_.get(), &PacketDdeConversation::changed, this, &PacketLink::winpackChanged);
}

PacketLink::~PacketLink() = default;

void PacketLink::setStatus(const QString& text)
{
    status_ = text;
    Q_EMIT changed();
}

// done is checked on each 50 ms tick and on every changed(). The tick also ends the loop once the
// deadline has passed, so the wait can run over ms by up to one tick.
bool PacketLink::waitFor(int ms, const std::function<bool()>& done)
{
    // A condition that already holds returns without entering a nested loop.
    if (done())
        return true;
    // A steady clock: midnight or a change of the wall clock neither ends
    // nor stretches the wait.
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    const QMetaObject::Connection c = connect(this, &PacketLink::changed, &loop, [&] {
        if (done())
            loop.quit();
    });
    tick.start();
    // waiting_ is set only for the nested loop, so a guarded action started from an event inside
    // it returns instead of starting a second wait.
    waiting_ = true;
    loop.exec();
    waiting_ = false;
    disconnect(c);
    return done();
}

void PacketLink::AGW(const QString& ownCall, int settleMs)
{
    linkKind = QStringLiteral("AGW ");
    engine_->setAddress(agwAddress);
    // Without an own callsign the engine still needs one to register.
    const QString call = ownCall.trimmed().isEmpty() ? QStringLiteral("MYCALL") : ownCall.trimmed();
    const QString program = QStringLiteral("Quorvane");
    QDeadlineTimer settle(settleMs, Qt::PreciseTimer);
    // Retries registration every 250 ms until it succeeds or settleMs has passed. With settleMs 0
    // exactly one attempt is made, because the deadline has already expired after the first
    // failure.
    for (;;) {
        // A nonzero return means the engine registered: polling starts at pollMs, and linkState is
        // left as it was.
        if (engine_->AGWStartPoll(call, program, int(call.size()), int(program.size())) != 0) {
            pollTimer_.start(pollMs);
            Q_EMIT changed();
            return;
        }
        if (settle.hasExpired())
            break;
        // Waiting on a condition that is always false is a 250 ms pause that still processes
        // events.
        waitFor(250, [] { return false; });
    }
    linkState = QStringLiteral("Disconnected ");
    Q_EMIT changed();
    if (tell)
        tell(QStringLiteral("Cannot connect to AGWPE, is it running ?\r") + engine_->problem());
}

void PacketLink::AGWConnect()
{
    if (waiting_)
        return;
    const QString to = node.trimmed().toUpper();
    engine_->AGWPutData(to, {}, 'c', 0, 0);
    engine_->AGWPutData(to, {}, 'P', 0, 0);
    // With a cluster call set, the node gets up to agwConnectWaitMs to report Connected, then the
    // 'C <cluster call>' CR line is sent to it. The request goes out whether or not the wait saw
    // Connected.
    if (!clusterCall.trimmed().isEmpty()) {
        waitFor(agwConnectWaitMs, [this] { return beginsWith(status_, "Connected"); });
        AgwConnectedCall = to;
        const QByteArray ask = "C " + clusterCall.trimmed().toUpper().toLatin1() + '\r';
        engine_->AGWPutData(to, ask, 'D', int(ask.size()), 0);
    }
    // The outcome is read only from status_, which poll updates through Getstatus during the wait.
    if (beginsWith(status_, "Connected")) {
        linkState = QStringLiteral("Conected ");
        AgwConnectedCall = to;
        siteName = AgwConnectedCall + QLatin1Char(' ');
    } else {
        AgwConnectedCall.clear();
        siteName.clear();
        linkState = QStringLiteral("Disconnected ");
    }
    linkKind = QStringLiteral("AGW ");
    Q_EMIT changed();
}

void PacketLink::AGWDisconnect()
{
    if (waiting_)
        return;
    // Uses the stored connected call, which may be empty; the bye data frame is sent either way.
    const QString to = AgwConnectedCall.toUpper();
    const QByteArray bye = "b\r";
    engine_->AGWPutData(to, bye, 'D', int(bye.size()), 0);
    // Waits for a Disconnect status or a closed engine. Only on timeout, and only with a known
    // call, is the engine-side 'd' frame sent; the local state is reset in every case.
    if (!waitFor(agwDisconnectWaitMs, [this] { return beginsWith(status_, "Disconnect") || !engine_->isOpen(); })
        && !to.isEmpty())
        // The node did not close its end: the engine drops the connection.
        engine_->AGWPutData(to, {}, 'd', 0, 0);
    linkState = QStringLiteral("Disconnected ");
    AgwConnectedCall.clear();
    Q_EMIT changed();
}

// Besides returning the status text, sets linkState, and for kinds 99 and 100 the button caption.
// Kind 99 with call "NODE1" gives "Connected NODE1". Kind 68 changes linkState only and returns
// empty, so poll leaves status_ alone.
QString PacketLink::Getstatus(int kind, const QString& call)
{
    switch (kind) {
    case 68:
        linkState = QStringLiteral("Connected ");
        return {};
    case 99:
        linkState = QStringLiteral("Con. ");
        button_ = QStringLiteral("Disconnect");
        return QStringLiteral("Connected ") + call;
    case 100:
        linkState = QStringLiteral("Disc. ");
        button_ = QStringLiteral("Connect");
        return QStringLiteral("Disconnected");
    default:
        return {};
    }
}

void PacketLink::poll()
{
    // A line handed on can run a message box whose events poll again.
    if (polling_)
        return;
    polling_ = true;
    QString call;
    QByteArray data;
    int kind = 0;
    int length = 0;
    int unused = 0;
    bool any = false;
    // Drains every frame the engine holds in one pass; only the first length bytes of data are
    // used.
    while (engine_->AGWGetData(call, data, kind, length, unused) != 0) {
        any = true;
        const QString status = Getstatus(kind, call);
        if (!status.isEmpty())
            status_ = status;
        if (kind == 68) {
            takeData(data.left(length));
        } else if (beginsWith(status_, "DISCONNECTED") && kind != 99 && kind != 100) {
            for (const QString& line : nodeLineText(data.left(length)).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts))
                if (lineReceived)
                    lineReceived(QStringLiteral("Data: ") + line);
        }
        // A disconnect frame ends any half line, so its tail is shown through unparsedText instead
        // of being joined to the first line of a later connection.
        if (kind == 100)
            flushPartial(QStringLiteral("the node disconnected"));
    }
    polling_ = false;
    // changed() is emitted once per drain, not once per frame.
    if (any)
        Q_EMIT changed();
}

// Bytes gather in partial_ across calls, so a line split over two frames is completed by the next
// call. A CR LF pair hands on one line, because an empty partial_ is never handed on.
void PacketLink::takeData(const QByteArray& data)
{
    for (const char c : data) {
        if (c == '\r' || c == '\n') {
            // After an over-long line, bytes up to the next CR or LF are dropped; that terminator
            // ends the skip and hands nothing on.
            if (skipping_) {
                skipping_ = false;
                partial_.clear();
                continue;
            }
            if (!partial_.isEmpty() && lineReceived)
                lineReceived(nodeLineText(partial_));
            partial_.clear();
            continue;
        }
        if (skipping_)
            continue;
        partial_.append(c);
        // At 2049 bytes the first 80 are shown with a note and the rest of the line is skipped, so
        // a stream with no line ends cannot grow partial_ without bound.
        if (partial_.size() > kMaxLineBytes) {
            if (unparsedText)
                unparsedText(QString::fromLatin1(partial_.left(80))
                             + QStringLiteral("... (a line of more than %1 bytes, not read as a cluster line)").arg(kMaxLineBytes));
            partial_.clear();
            skipping_ = true;
        }
    }
}

// Shows a left-over half line with its reason and clears the skip, so the next data starts a fresh
// line.
void PacketLink::flushPartial(const QString& why)
{
    if (!partial_.isEmpty() && unparsedText)
        unparsedText(QString::fromLatin1(partial_) + QStringLiteral(" (cut off: ") + why + QLatin1Char(')'));
    partial_.clear();
    skipping_ = false;
}

void PacketLink::engineLost(const QString& why)
{
    // The timer stops first so it cannot poll after the reset below; the explicit poll still
    // drains what was received.
    pollTimer_.stop();
    // Whole frames that came before the close have been taken already.
    poll();
    flushPartial(QStringLiteral("the engine closed the link"));
    status_ = QStringLiteral("DISCONNECTED");
    button_ = QStringLiteral("Connect");
    linkState = QStringLiteral("Disconnected ");
    AgwConnectedCall.clear();
    siteName.clear();
    Q_EMIT changed();
    if (tell)
        tell(QStringLiteral("The link to the AGW packet engine is lost.\r") + why);
}

// Returns false without sending when no station is connected; otherwise returns AGWPutData's
// result.
bool PacketLink::SendToAGW(const QString& text)
{
    if (AgwConnectedCall.isEmpty())
        return false;
    // toLatin1 turns each character outside Latin-1 into '?'.
    const QByteArray bytes = text.toLatin1();
    return engine_->AGWPutData(AgwConnectedCall, bytes, 'D', int(bytes.size()), 0);
}

void PacketLink::Winpack()
{
    linkKind = QStringLiteral("Winpack ");
    // The first link, to item labDDE2, decides the path. When its result tests true, the state
    // words are set and the status and text items are not linked; otherwise those two items are
    // linked.
    const auto lines = dde_->link(kWinpackTopic, QStringLiteral("labDDE2"));
    if (lines) {
        linkState = QStringLiteral("Disconnected ");
        siteName = QStringLiteral("DDE link to Winpack");
        Q_EMIT changed();
        return;
    }
    dde_->link(kWinpackTopic, QStringLiteral("labDDEStatus"));
    dde_->link(kWinpackTopic, QStringLiteral("txtDDE"));
    Q_EMIT changed();
}

// Pushed items: labDDE2 carries received lines and labDDEStatus the status line; other items are
// ignored.
void PacketLink::winpackChanged(const QString& item, const QString& value)
{
    if (item == QLatin1String("labDDE2")) {
        if (lineReceived)
            lineReceived(value);
    } else if (item == QLatin1String("labDDEStatus")) {
        Stripstatus(value);
    }
}

void PacketLink::Stripstatus(const QString& status)
{
    // A status starting with QVNet in any case counts as connected without the column test.
    if (beginsWith(status, "QVNet"))
        linkState = QStringLiteral("Connected ");
    else
        linkState = winpackStatusConnected(status) ? QStringLiteral("Connected ") : QStringLiteral("Disconnected ");
    Q_EMIT changed();
}

void PacketLink::SendToWinpack()
{
    if (waiting_)
        return;
    AgwConnectedCall.clear();
    // failed marks the link down and adds " No Link " to siteName only once. section keeps the
    // part before any earlier " No Link ", so "X No Link " stays "X No Link ".
    auto failed = [this] {
        linkState = QStringLiteral("Disconnected ");
        siteName = siteName.section(QStringLiteral(" No Link "), 0, 0) + QStringLiteral(" No Link ");
        Q_EMIT changed();
    };
    // The caption chooses the action: anything but Disconnect sends the connect, and Disconnect
    // sends the bye.
    if (button_ != QLatin1String("Disconnect")) {
        // The caption turns to Disconnect before the connect command is sent, and back to Connect
        // when execute returns true.
        button_ = QStringLiteral("Disconnect");
        if (dde_->execute(kWinpackTopic, QStringLiteral("C ") + node.trimmed().toUpper() + QLatin1Char('\r'))) {
            button_ = QStringLiteral("Connect");
            return failed();
        }
        if (!clusterCall.trimmed().isEmpty()) {
            // linkState changes during the wait only through Stripstatus, fed by the status item.
            // Only a Connected state leads to the second 'C <cluster call>' command.
            waitFor(winpackConnectWaitMs, [this] { return linkState == QLatin1String("Connected "); });
            if (linkState == QLatin1String("Connected ")) {
                if (dde_->execute(kWinpackTopic, QStringLiteral("C ") + clusterCall.trimmed().toUpper() + QLatin1Char('\r')))
                    return failed();
            } else {
                linkState = QStringLiteral("Disconnected ");
            }
        }
    } else {
        // The bye is 'B' CR. Unless execute returns true, caption, status box and linkState show
        // the link down at once, without waiting for the status item.
        if (dde_->execute(kWinpackTopic, QStringLiteral("B\r")))
            return failed();
        button_ = QStringLiteral("Connect");
        status_ = QStringLiteral("Disconnecting");
        linkState = QStringLiteral("Disconnected ");
    }
    Q_EMIT changed();
}

void PacketLink::DXTELNET()
{
    linkKind = QStringLiteral(" DXTelNet ");
    Q_EMIT changed();
}

void PacketLink::connectButton()
{
    // Does nothing when neither node nor cluster call is set. Otherwise the caption picks connect
    // or disconnect and host picks the link; hosts other than Agw and Winpack do nothing.
    if (node.trimmed().isEmpty() && clusterCall.trimmed().isEmpty())
        return;
    if (button_ == QLatin1String("Connect")) {
        AgwConnectedCall.clear();
        if (host == ClusterHost::Agw)
            AGWConnect();
        else if (host == ClusterHost::Winpack)
            SendToWinpack();
        return;
    }
    if (host == ClusterHost::Agw)
        AGWDisconnect();
    else if (host == ClusterHost::Winpack)
        SendToWinpack();
}

void PacketLink::closeLink()
{
    pollTimer_.stop();
    // A bye goes to the DDE peer only when the caption shows a connection made or under way.
    if (host == ClusterHost::Winpack && button_ == QLatin1String("Disconnect"))
        dde_->execute(kWinpackTopic, QStringLiteral("B\r"));
    if (host == ClusterHost::Agw && engine_->isOpen()) {
        // The window is going: the bye and the engine's disconnect go out at
        // once, without waiting for the node's answer.
        if (!AgwConnectedCall.isEmpty()) {
            const QByteArray bye = "b\r";
            engine_->AGWPutData(AgwConnectedCall.toUpper(), bye, 'D', int(bye.size()), 0);
            engine_->AGWPutData(AgwConnectedCall.toUpper(), {}, 'd', 0, 0);
        }
        AgwConnectedCall.clear();
    }
    // The engine is closed and every DDE link dropped whatever the host is.
    engine_->AGWClose();
    dde_->unlinkAll();
}

} // namespace qv
