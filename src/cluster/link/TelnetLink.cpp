#include "cluster/link/TelnetLink.h"

#include "convert/LikePattern.h"
#include "platform/Clock.h"
#include "settings/ErrorLog.h"

#include <QTcpSocket>

namespace qv {

namespace {
// A node that never sends a line end must not make the buffer grow without end.
constexpr int kMaxLineBytes = 64 * 1024;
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
    // Lines end in CR LF; a line cut by a chunk boundary waits for its end.
    int start = 0;
    for (;;) {
        const int end = pending_.indexOf("\r\n", start);
        if (end < 0)
            break;
        const QByteArray raw = pending_.mid(start, end - start);
        start = end + 2;
        if (!raw.isEmpty())
            handleLine(QString::fromLatin1(raw));
    }
    pending_.remove(0, start);
    // A log-on prompt ("login: ", "Password: ") has no line end: take it as a
    // line so that log-on can go on. Other cut lines wait for their end.
    if (isLogOnPrompt(pending_)) {
        const QByteArray prompt = pending_;
        pending_.clear();
        handleLine(QString::fromLatin1(prompt));
    }
    if (pending_.size() > kMaxLineBytes) {
        const QByteArray overlong = pending_;
        pending_.clear();
        handleLine(QString::fromLatin1(overlong));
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
    if (!pending_.isEmpty()) {
        const QByteArray tail = pending_;
        pending_.clear();
        handleLine(QString::fromLatin1(tail));
    }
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
