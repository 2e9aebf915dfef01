#include "platform/SingleCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace qv {

namespace {

constexpr char kComeForward[] = "come-forward\n";
constexpr char kDone[] = "ok\n";

QString lockPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("Quorvane.lock")); }

} // namespace

SingleCopy::SingleCopy(const QString& folder, QObject* parent)
    : QObject(parent), folder_(folder), lock_(lockPath(folder))
{
    // The program runs for hours: only a holder that is gone makes the lock
    // stale, never its age.
    lock_.setStaleLockTime(0);
}

SingleCopy::~SingleCopy()
{
    if (server_)
        server_->close();
    if (lock_.isLocked())
        lock_.unlock();
}

QString SingleCopy::serverName(const QString& folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(folder).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quorvane-") + QString::fromLatin1(hash);
}

bool SingleCopy::acquire()
{
    if (lock_.tryLock(0)) {
        listen();
        return true;
    }
    if (lock_.error() == QLockFile::LockFailedError) {
        QString host, app;
        lock_.getLockInfo(&holderPid_, &host, &app);
        return false;
    }
    // A folder the lock cannot be written in (read-only, full): the program
    // can still run, as before there was a lock; the caller decides.
    lockError_ = lock_.error() == QLockFile::PermissionError ? QStringLiteral("no permission to write ")
                                                               + QDir::toNativeSeparators(lockPath(folder_))
                                                             : QStringLiteral("cannot write ")
                                                               + QDir::toNativeSeparators(lockPath(folder_));
    return false;
}

void SingleCopy::listen()
{
    const QString name = serverName(folder_);
    // A socket file left by a copy that died: this process holds the folder now.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name))
        return;   // the lock still guards the folder; only the call forward is lost
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->canReadLine()) {
                    if (s->bytesAvailable() > 64)
                        s->abort();   // not one of ours
                    return;
                }
                const QByteArray line = s->readLine(64);
                if (line == kComeForward) {
                    Q_EMIT comeForwardRequested();
                    s->write(kDone);
                    s->flush();
                }
                s->disconnectFromServer();
            });
        }
    });
}

bool SingleCopy::askRunningCopyForward(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName(folder_));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(kComeForward);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine(64) == kDone;
}

} // namespace qv
