#include "cluster/link/TelnetLink.h"

#include "cluster/link/NodeText.h"
#include "convert/LikePattern.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"

#include <QTcpSocket>

namespace qv {

namespace {
// A node's burst is taken in portions of this size, the event loop running in
// between, so that a long burst never holds the program up.
constexpr int kReadBytes = 32 * 1024;

bool isLogOnPrompt(const QByteArray& partial)
{
    const QByteArray t = partial.trimmed().toLower();
    if (t.isEmpty() || t.size() > 200 || !t.endsWith(':'))
        return false;
    return t.endsWith("login:") || t.endsWith("call:") || t.endsWith("callsign:") || t.endsWith("password:")
        || t.endsWith("password :");
}
}

TelnetLink::TelnetLink(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this))
{
    connect(socket_, &QTcpSocket::connected, this, &TelnetLink::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &TelnetLink::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &TelnetLink::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &TelnetLink::onError);
    keepAliveTimer_.setInterval(60000);
    connect(&keepAliveTimer_, &QTimer::timeout, this, &TelnetLink::keepAliveTick);
}

TelnetLink::~TelnetLink()
{
    socket_->abort();
}

void TelnetLink::connectToCluster()
{
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->abort();
    pending_.clear();
    skipping_ = -1;
    skippedHead_.clear();
    loggedOn_ = false;
    passwordSent_ = false;
    lastReceived_ = Clock::nowUtc();
    idleMinutes_ = 0;
    if (settings.address.isEmpty() || settings.port < 1)
        return;
    Q_EMIT stateTextChanged(settings.logOnCallsign + QStringLiteral(" DXCluster trying to connect with ") + settings.site,
                            QStringLiteral("connecting with ") + settings.site, false);
    socket_->connectToHost(settings.address, quint16(settings.port));
    if (settings.keepAlive)
        keepAliveTimer_.start();
}

void TelnetLink::disconnectFromCluster()
{
    keepAliveTimer_.stop();
    if (isConnected()) {
        socket_->write("bye\r\n");
        socket_->flush();
    }
}

void TelnetLink::closeSocket()
{
    keepAliveTimer_.stop();
    socket_->abort();
    linkState_ = QStringLiteral("Disconnected ");
}

bool TelnetLink::isConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

bool TelnetLink::sendLine(const QString& text)
{
    if (!isConnected())
        return false;
    return socket_->write(text.toLatin1() + "\r\n") >= 0;
}

void TelnetLink::setKeepAlive(bool on)
{
    settings.keepAlive = on;
    if (on)
        keepAliveTimer_.start();
    else
        keepAliveTimer_.stop();
}

void TelnetLink::keepAliveTick()
{
    idleMinutes_ = int(lastReceived_.secsTo(Clock::nowUtc()) / 60);
    bool ok = false;
    const double period = settings.keepAlivePeriod.toDouble(&ok);
    if (idleMinutes_ < 3 || (ok && period > idleMinutes_))
        return;
    lastReceived_ = Clock::nowUtc();
    idleMinutes_ = 0;
    if (!isConnected() || socket_->write("\r\n") < 0)
        connectToCluster();
}

void TelnetLink::onConnected()
{
    sendLine(settings.logOnCallsign);
    linkState_ = QStringLiteral("Connected ");
    Q_EMIT stateTextChanged(QStringLiteral("QVNet: ") + settings.logOnCallsign + u' ' + linkState_ + settings.site,
                            QStringLiteral("QVNET ") + linkState_ + settings.site, false);
    Q_EMIT connected();
}

void TelnetLink::onReadyRead()
{
    const QByteArray chunk = socket_->read(kReadBytes);
    if (socket_->bytesAvailable() > 0 && !readScheduled_) {
        // What is already buffered raises no new readyRead: ask again ourselves.
        readScheduled_ = true;
        QTimer::singleShot(0, this, [this] {
            readScheduled_ = false;
            if (socket_ && socket_->bytesAvailable() > 0)
                onReadyRead();
        });
    }
    pending_ += chunk;
    takeLines();
    // A log-on prompt ("login: ", "Password: ") has no line end: take it as a
    // line so that log-on can go on. Other cut lines wait for their end.
    if (skipping_ < 0 && isLogOnPrompt(pending_)) {
        const QByteArray prompt = pending_;
        pending_.clear();
        handleLine(nodeLineText(prompt));
    }
    linkState_ = QStringLiteral("Connected ");
    // The first prompt after log-on: ask once for the recent spots.
    if (!retroFetched_ && chunk.contains('>')) {
        retroFetched_ = true;
        if (!settings.clusterType.isEmpty() && settings.retroFetch)
            sendLine(getLastSpots(settings.numRetroSpots, settings.retroSpotsBand, settings.clusterType));
    }
    if (chunk.contains('>'))
        loggedOn_ = true;
}

void TelnetLink::takeLines()
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = pending_.indexOf('\n', start);
        if (end < 0)
            break;
        qsizetype stop = end;
        if (stop > start && pending_.at(stop - 1) == '\r')
            --stop;
        if (skipping_ >= 0) {
            // The end of an overlong line whose head was kept.
            showUnparsed(skippedHead_, skipping_ + (stop - start), false);
            skipping_ = -1;
            skippedHead_.clear();
        } else if (stop - start > kMaxLineBytes) {
            showUnparsed(pending_.mid(start, kMaxLineBytes), stop - start, false);
        } else if (stop > start) {
            handleLine(nodeLineText(pending_.constData() + start, stop - start));
        }
        start = end + 1;
    }
    pending_.remove(0, start);
    // A line growing past the limit without its end: its head is kept for the
    // terminal and the rest passed over, so a node sending megabytes without a
    // line end costs no memory and never becomes a spot. A CR at the very end
    // waits, as it may be the first half of the line end.
    const bool crLast = pending_.endsWith('\r');
    if (skipping_ < 0 && pending_.size() > kMaxLineBytes) {
        skippedHead_ = pending_.left(kMaxLineBytes);
        skipping_ = 0;
    }
    if (skipping_ >= 0) {
        skipping_ += pending_.size() - (crLast ? 1 : 0);
        pending_ = crLast ? QByteArray("\r") : QByteArray();
    }
}

void TelnetLink::showUnparsed(const QByteArray& head, qint64 length, bool cutByClose)
{
    lastReceived_ = Clock::nowUtc();
    idleMinutes_ = 0;
    if (!unparsedText)
        return;
    QString text = QString::fromLatin1(head);
    if (!cutByClose)
        text += QStringLiteral(" ... [a line of %1 characters, not read as a cluster line]").arg(length);
    else
        text += QStringLiteral(" [cut off when the node closed the connection, not read as a cluster line]");
    unparsedText(text);
}

void TelnetLink::handleLine(QString line)
{
    line.remove(QStringLiteral("\a\a"));
    if (!loggedOn_ && !passwordSent_
        && (MatchesLikePattern(line, QStringLiteral("*Password:*"))
            || MatchesLikePattern(line, QStringLiteral("*Password :*"))))
        sendPassword();
    lastReceived_ = Clock::nowUtc();
    idleMinutes_ = 0;
    if (lineReceived)
        lineReceived(line);
}

void TelnetLink::sendPassword()
{
    passwordSent_ = true;
    if (!settings.password.isEmpty())
        sendLine(settings.password);
}

void TelnetLink::onDisconnected()
{
    linkState_ = QStringLiteral("Disconnected ");
    // What the node sent before it closed is still in the socket's buffer
    // (a burst is read in portions): every finished line of it counts.
    pending_ += socket_->readAll();
    takeLines();
    // A line the node did not finish is shown, never parsed: its columns may
    // stop anywhere, so it could only become a wrong spot.
    if (skipping_ >= 0)
        showUnparsed(skippedHead_, skipping_, false);
    else if (!pending_.isEmpty())
        showUnparsed(pending_, pending_.size(), true);
    skipping_ = -1;
    skippedHead_.clear();
    pending_.clear();
    Q_EMIT stateTextChanged(QStringLiteral("QVNet: ") + settings.logOnCallsign + QStringLiteral(" DXCluster ")
                                + linkState_ + settings.site,
                            QStringLiteral("QVNET ") + linkState_ + settings.site, false);
    Q_EMIT disconnected();
}

void TelnetLink::onError(QAbstractSocket::SocketError error)
{
    const QString& call = settings.logOnCallsign;
    const QString& site = settings.site;
    QString caption;
    bool restore = false;
    switch (error) {
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::ConnectionRefusedError:
        caption = call + QStringLiteral(" QVNet: Connection failed with ") + site + QStringLiteral(" Internet DXCluster");
        restore = true;
        break;
    case QAbstractSocket::HostNotFoundError:
        caption = call + QStringLiteral(" QVNet: Connection failed ") + site + QStringLiteral(" Host not found");
        restore = true;
        break;
    case QAbstractSocket::RemoteHostClosedError:
        // The node's reply to "bye" is its normal end, reported by onDisconnected.
        return;
    case QAbstractSocket::NetworkError:
        caption = call + QStringLiteral(" QVNet: Connection interupted ") + site + QStringLiteral(" Internet DXCluster");
        break;
    default:
        caption = call + QStringLiteral(" QVNet: Connection with ") + site + QStringLiteral(" failed ");
        restore = true;
        break;
    }
    linkState_ = QStringLiteral("Disconnected ");
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmTelnet_Sub_ConnectToCluster"), int(error), socket_->errorString());
    Q_EMIT stateTextChanged(caption, caption, restore);
}

} // namespace qv
