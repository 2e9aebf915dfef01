/*
 * Implements the AGW engine client calls over one TCP socket. AGWStartPoll connects and registers
 * the callsign, queueing in early_ any frames that come before the answer. AGWGetData hands out
 * those first, then frames cut from buffer_ by takeAgwFrame. AGWPutData encodes outgoing frames,
 * and AGWClose unregisters and drops the socket. closing_ marks disconnects this object causes
 * itself, so onClosed reacts only when the engine ends the link. closedByEngine_ and lostTold_
 * then let polls drain the whole frames first and report the loss once through linkLost.
 */
#include "cluster/link/AgwEngine.h"

#include <QDeadlineTimer>
#include <QTcpSocket>

namespace qv {

namespace {

// The library's frame kinds for the engine's connect, data and disconnect frames.
int agwLibraryKind(char wire)
{
    switch (wire) {
    case 'C':
        return 99;
    case 'D':
        return 68;
    case 'd':
        return 100;
    default:
        // Any other kind passes through as the unsigned value of its byte.
        return int(quint8(wire));
    }
}

} // namespace

bool parseAgwAddress(const QString& text, QString& host, quint16& port)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        host = QStringLiteral("127.0.0.1");
        port = 8000;
        return true;
    }
    // Splitting at the last colon keeps any earlier colons in the host part.
    const int colon = t.lastIndexOf(QLatin1Char(':'));
    const QString h = colon < 0 ? QStringLiteral("127.0.0.1") : t.left(colon).trimmed();
    bool ok = false;
    const uint p = (colon < 0 ? t : t.mid(colon + 1)).trimmed().toUInt(&ok);
    if (!ok || p == 0 || p > 65535 || h.isEmpty())
        return false;
    host = h;
    port = quint16(p);
    return true;
}

AgwEngine::AgwEngine(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::readyRead, this, &AgwEngine::framesWaiting);
    connect(socket_, &QTcpSocket::disconnected, this, &AgwEngine::onClosed);
}

AgwEngine::~AgwEngine()
{
    // closing_ is set first so a disconnect signalled by the abort is not taken for the engine
    // closing the link.
    closing_ = true;
    socket_->abort();
}

void AgwEngine::setAddress(const QString& address)
{
    QString h;
    quint16 p = 0;
    // An address that does not parse leaves the previous host and port in place.
    if (parseAgwAddress(address, h, p)) {
        host_ = h;
        port_ = p;
    }
}

QString AgwEngine::address() const
{
    return host_ + QLatin1Char(':') + QString::number(port_);
}

bool AgwEngine::isOpen() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

int AgwEngine::failStart(const QString& why)
{
    fail(why);
    return 0;
}

bool AgwEngine::fail(const QString& why)
{
    problem_ = why;
    // closing_ brackets the abort so onClosed ignores the disconnect it causes; problem_ keeps the
    // reason for the caller.
    closing_ = true;
    socket_->abort();
    closing_ = false;
    return false;
}

int AgwEngine::AGWStartPoll(const QString& call, const QString& program, int callLength, int programLength)
{
    Q_UNUSED(program);
    Q_UNUSED(programLength);
    problem_.clear();
    // Each start resets the loss flags and drops leftover bytes and early frames from any earlier
    // link.
    lostTold_ = false;
    closedByEngine_ = false;
    buffer_.clear();
    early_.clear();
    closing_ = true;
    socket_->abort();
    closing_ = false;
    // Cut to callLength characters and upper-cased; this becomes the From callsign of every frame
    // sent afterwards.
    call_ = call.left(callLength).toUpper().toLatin1();
    // The waits run on the steady clock: a change of the wall clock or
    // midnight does not stretch or cut them.
    QDeadlineTimer deadline(startWaitMs, Qt::PreciseTimer);
    socket_->connectToHost(host_, port_);
    // One deadline covers connecting, writing and waiting for the answer; qMax keeps every wait at
    // least 1 ms however little time is left.
    if (!socket_->waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return failStart(QStringLiteral("No AGW packet engine answers at %1 (%2).").arg(address(), socket_->errorString()));
    AgwFrame x;
    x.kind = 'X';
    x.callFrom = call_;
    socket_->write(encodeAgwFrame(x));
    // A write that times out counts as a failure only while still connected; a dropped connection
    // is reported by the read loop instead.
    if (!socket_->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())))
        && socket_->state() == QAbstractSocket::ConnectedState)
        return failStart(QStringLiteral("The AGW packet engine at %1 took no data (%2).").arg(address(), socket_->errorString()));
    // The answer to the registration; other frames coming first are kept.
    for (;;) {
        buffer_.append(socket_->readAll());
        for (;;) {
            AgwTake t = takeAgwFrame(buffer_, kMaxFrameData);
            if (t.result == AgwTake::Oversized)
                return failStart(QStringLiteral("The AGW packet engine at %1 sent a frame of %2 data bytes, more than %3.")
                                .arg(address()).arg(t.declared).arg(kMaxFrameData));
            if (t.result != AgwTake::Frame)
                break;
            if (t.frame.kind != 'X') {
                // Frames of other kinds are queued in arrival order for AGWGetData.
                early_.push_back(std::move(t.frame));
                continue;
            }
            // The registration is taken only when the reply's first data byte is 1; an empty reply
            // or any other value counts as a refusal.
            if (!t.frame.data.isEmpty() && t.frame.data.at(0) == 1)
                return 1;
            return failStart(QStringLiteral("The AGW packet engine at %1 refused to register the callsign %2.")
                            .arg(address(), QString::fromLatin1(call_)));
        }
        // Checked after draining the buffer, so a reply that arrived just before the deadline is
        // still used.
        if (deadline.hasExpired())
            return failStart(QStringLiteral("The AGW packet engine at %1 did not answer the registration of %2 within %3 s.")
                            .arg(address(), QString::fromLatin1(call_))
                            .arg(startWaitMs / 1000.0));
        // A timed-out wait goes back to the deadline check; only a closed socket ends the wait
        // here.
        if (!socket_->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))
            && socket_->state() != QAbstractSocket::ConnectedState)
            return failStart(QStringLiteral("The AGW packet engine at %1 closed the link before it answered the registration.")
                            .arg(address()));
    }
}

bool AgwEngine::AGWPutData(const QString& call, const QByteArray& data, int kind, int length, int unused)
{
    Q_UNUSED(unused);
    if (!isOpen())
        return false;
    AgwFrame f;
    // Only 'c' is rewritten; other kinds go out unchanged with PID 0xF0.
    switch (kind) {
    case 'c':
        f.kind = 'C';   // a connection with the standard protocol
        f.pid = 0xF0;
        break;
    case 'P':
        // The engine's 'P' is an application log-in with a user name and
        // password; this link has neither, and the engine needs none.
        return true;
    default:
        f.kind = char(kind);
        f.pid = 0xF0;
        break;
    }
    f.callFrom = call_;
    f.callTo = call.toLatin1();
    // length caps the data sent; a negative length sends none.
    f.data = data.left(qMax(0, length));
    const QByteArray bytes = encodeAgwFrame(f);
    // Counts as sent only when the whole frame was queued on the socket.
    return socket_->write(bytes) == bytes.size();
}

int AgwEngine::AGWGetData(QString& call, QByteArray& data, int& kind, int& length, int& unused)
{
    unused = 0;
    AgwFrame f;
    // Frames kept during registration come out before anything newer.
    if (!early_.empty()) {
        f = std::move(early_.front());
        early_.pop_front();
    } else {
        if (socket_->bytesAvailable() > 0)
            buffer_.append(socket_->readAll());
        AgwTake t = takeAgwFrame(buffer_, kMaxFrameData);
        if (t.result == AgwTake::Oversized) {
            const QString why = QStringLiteral("The AGW packet engine sent a frame of %1 data bytes, more than %2: "
                                               "the link to the engine is closed.")
                                    .arg(t.declared)
                                    .arg(kMaxFrameData);
            // The buffer is dropped because its front cannot be parsed. lostTold_ stops the close
            // path from reporting the loss again.
            buffer_.clear();
            lostTold_ = true;
            fail(why);
            Q_EMIT linkLost(why);
            return 0;
        }
        if (t.result != AgwTake::Frame) {
            // Only after onClosed does an incomplete take mean a loss; while the link is open it
            // just means more bytes are on the way.
            if (closedByEngine_ && !lostTold_) {
                // Every whole frame has been handed on: what is left was cut short.
                lostTold_ = true;
                if (buffer_.isEmpty()) {
                    problem_ = QStringLiteral("The AGW packet engine closed the link.");
                } else {
                    // Example: 20 bytes left means the header was cut, giving "20 of 36". A header
                    // declaring 100 with 50 bytes present gives "50 of 136".
                    const qsizetype whole = t.declared ? kAgwHeaderBytes + qsizetype(t.declared) : kAgwHeaderBytes;
                    problem_ = QStringLiteral("The AGW packet engine closed the link in the middle of a frame "
                                              "(%1 of %2 bytes came): that frame is lost.")
                                   .arg(buffer_.size())
                                   .arg(whole);
                }
                buffer_.clear();
                Q_EMIT linkLost(problem_);
            }
            return 0;
        }
        f = std::move(t.frame);
    }
    call = QString::fromLatin1(f.callFrom);
    data = f.data;
    kind = agwLibraryKind(f.kind);
    // length is the data size alone, without the header.
    length = int(f.data.size());
    return 1;
}

void AgwEngine::AGWClose()
{
    closing_ = true;
    // The unregister frame and the orderly disconnect are tried only on a live connection, with up
    // to a second for the write. The abort afterwards leaves the socket closed either way.
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        if (!call_.isEmpty()) {
            AgwFrame x;
            x.kind = 'x';   // the callsign is no longer ours to take calls on
            x.callFrom = call_;
            socket_->write(encodeAgwFrame(x));
        }
        socket_->waitForBytesWritten(1000);
        socket_->disconnectFromHost();
    }
    socket_->abort();
    buffer_.clear();
    early_.clear();
    closing_ = false;
}

void AgwEngine::onClosed()
{
    // A disconnect this object started itself is not the engine closing the link.
    if (closing_)
        return;
    // Frames still waiting are read by the next poll, which then tells what was lost.
    closedByEngine_ = true;
    // Emitting framesWaiting makes the poller read again, so frames still buffered are handed out
    // before the loss is reported.
    Q_EMIT framesWaiting();
}

} // namespace qv
