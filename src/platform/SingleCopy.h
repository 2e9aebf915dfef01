#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

class QLocalServer;

namespace qv {

// One running copy of the program per program folder. Two copies on one
// folder would each write Quorvane.ini and the log's side files over the
// other's; the first copy holds a lock file in the folder for as long as it
// runs, and listens on a local socket (this user's alone) for a later copy's
// request to come to the front. A copy that died leaves a stale lock that the
// next start takes over (the process it names is gone).
class SingleCopy : public QObject {
    Q_OBJECT
public:
    explicit SingleCopy(const QString& folder, QObject* parent = nullptr);
    ~SingleCopy() override;

    // True when this process now holds the folder; false when another running
    // copy does (holderPid() names it) or the lock file cannot be written
    // (lockError() says why).
    bool acquire();
    qint64 holderPid() const { return holderPid_; }
    QString lockError() const { return lockError_; }

    // Asks the copy that holds the folder to bring its window forward; true
    // once it has answered, false when it did not within the time.
    bool askRunningCopyForward(int timeoutMs = 5000) const;

    // The local socket's name for a folder: the same folder (by its canonical
    // path) always gives the same name.
    static QString serverName(const QString& folder);

Q_SIGNALS:
    // A later copy asked this one to come to the front.
    void comeForwardRequested();

private:
    void listen();

    QString folder_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
    qint64 holderPid_ = 0;
    QString lockError_;
};

} // namespace qv
