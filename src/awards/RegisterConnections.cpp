#include "awards/RegisterConnections.h"

#include "platform/QvError.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorLog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Which file a name stands for: another file put at the name (a restored
// copy renamed into place) has another identity.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool exists = false;
    bool operator==(const FileIdentity& o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode;
    }
};

FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    FileIdentity id;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.exists = true;
    }
    return id;
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString walOf(const QString& path)
{
    return path + QStringLiteral("-wal");
}

struct KeptRegister {
    DatabasePtr db;
    FileIdentity file;
    FileIdentity wal;       // the log this connection's file uses, once there is one
    int schemaVersion = 0;
    bool inTransaction = false;
    bool rehearsing = false;   // the open transaction is a rehearsal's: it never commits
    // A rehearsal inside a batch's transaction: its writes since the savepoint
    // are rolled back at its end, the batch's stay.
    bool rehearsalSavepoint = false;
};

int schemaVersionOf(Database& db)
{
    return db.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
}

struct KeptRegisters {
    QHash<QString, KeptRegister> byPath;
    QString folder;          // the award folder of the kept files
    int batchDepth = 0;
    int rehearsalDepth = 0;
    QPointer<QTimer> idle;   // a child of the application, gone with it
    bool postRoutine = false;
};

KeptRegisters& kept()
{
    // Never destroyed: the kept connections are closed while Qt still stands
    // (idle timer, the application's post routine), never by static teardown.
    static auto* k = new KeptRegisters;
    return *k;
}

// Takes back what a rehearsal wrote inside a batch's transaction.
void endRehearsalSavepoint(KeptRegister& r)
{
    if (!r.rehearsalSavepoint)
        return;
    r.rehearsalSavepoint = false;
    sqlite3_exec(r.db->handle(), "ROLLBACK TO qv_rehearsal", nullptr, nullptr, nullptr);
    sqlite3_exec(r.db->handle(), "RELEASE qv_rehearsal", nullptr, nullptr, nullptr);
}

// Ends a transaction the batch left open. False (rolled back, error set)
// when the commit failed.
bool endTransaction(const QString& path, KeptRegister& r, QString* error)
{
    // Nothing a rehearsal wrote is ever committed.
    endRehearsalSavepoint(r);
    if (!r.inTransaction)
        return true;
    r.inTransaction = false;
    if (r.rehearsing) {
        r.rehearsing = false;
        sqlite3_exec(r.db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        return true;
    }
    if (sqlite3_exec(r.db->handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    const QString why = QString::fromUtf8(sqlite3_errmsg(r.db->handle()));
    sqlite3_exec(r.db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    const QString text = QFileInfo(path).fileName() + QStringLiteral(": ") + why;
    ErrorLog(QStringLiteral("Sub_RegisterBatch"), JetError::RecordLocked, text);
    if (error)
        *error = error->isEmpty() ? text : *error + QStringLiteral("\r\n") + text;
    return false;
}

// Lets one kept connection go. The log is folded into the file only while
// the file is still the one at the name: nothing goes into a file put there
// since, and a log the old file left at the name is removed so that SQLite
// never replays it into the new one.
void letGo(const QString& path, KeptRegister& r)
{
    endTransaction(path, r, nullptr);
    const FileIdentity now = identityOf(path);
    if (now == r.file) {
        // Passive: never waits for a reader (an award window) to finish.
        sqlite3_wal_checkpoint_v2(r.db->handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        r.db.reset();
        return;
    }
    // SQLite itself neither folds nor removes the log of a file moved away.
    r.db.reset();
    if (r.wal.exists && identityOf(walOf(path)) == r.wal) {
        QFile::remove(walOf(path));
        QFile::remove(path + QStringLiteral("-shm"));
    }
}

void releaseAll()
{
    KeptRegisters& k = kept();
    if (k.idle)
        k.idle->stop();
    // Taken out first: a release never sees a half-emptied table.
    QHash<QString, KeptRegister> all;
    all.swap(k.byPath);
    for (auto it = all.begin(); it != all.end(); ++it)
        letGo(it.key(), it.value());
}

void armIdleRelease()
{
    KeptRegisters& k = kept();
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    if (!k.postRoutine) {
        k.postRoutine = true;
        qAddPostRoutine(releaseAll);
    }
    if (!k.idle) {
        k.idle = new QTimer(app);
        k.idle->setSingleShot(true);
        k.idle->setInterval(RegisterConnections::IdleReleaseMs);
        QObject::connect(k.idle, &QTimer::timeout, app, [] {
            // A batch or a rehearsal in progress keeps its transactions.
            if (kept().batchDepth == 0 && kept().rehearsalDepth == 0)
                releaseAll();
        });
    }
    k.idle->start();
}

DatabasePtr openKept(const QString& path, const std::function<void(Database&)>& prepare, KeptRegister& r)
{
    DatabasePtr db = Database::open(path);
    // Commits go to a write-ahead log that is not flushed at each commit; the
    // file system decides (a network share keeps its rollback journal).
    if (db->useWriteAheadLog())
        db->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (prepare)
        prepare(*db);
    r.db = db;
    r.file = identityOf(path);
    r.wal = identityOf(walOf(path));
    r.schemaVersion = schemaVersionOf(*db);
    r.inTransaction = false;
    r.rehearsing = false;
    r.rehearsalSavepoint = false;
    return db;
}

} // namespace

DatabasePtr RegisterConnections::forUpdate(const QString& given, const std::function<void(Database&)>& prepare)
{
    const QFileInfo info(given);
    const QString path = info.absoluteFilePath();
    KeptRegisters& k = kept();

    // Another log's award folder: what was kept for the last one goes.
    const QString folder = info.absolutePath();
    if (folder != k.folder) {
        if (k.batchDepth == 0 && k.rehearsalDepth == 0)
            releaseAll();
        k.folder = folder;
    }

    auto it = k.byPath.find(path);
    if (it != k.byPath.end()) {
        KeptRegister& r = it.value();
        if (identityOf(path) == r.file && writable(path)) {
            // Another connection (an award window, another program) may have
            // rebuilt a table: the caller's checks run again.
            const int version = schemaVersionOf(*r.db);
            if (version != r.schemaVersion) {
                if (prepare)
                    prepare(*r.db);
                r.schemaVersion = schemaVersionOf(*r.db);
            }
        } else {
            KeptRegister gone = r;
            k.byPath.erase(it);
            letGo(path, gone);
            it = k.byPath.end();
        }
    }
    if (it == k.byPath.end()) {
        KeptRegister fresh;
        openKept(path, prepare, fresh);
        // SQLite opens a file it may not write read-only: such a connection is
        // used for this update (whose writes then fail and are told) and never
        // kept, so the file is opened again once it can be written.
        if (sqlite3_db_readonly(fresh.db->handle(), "main") == 1)
            return fresh.db;
        it = k.byPath.insert(path, fresh);
    }
    KeptRegister& r = it.value();
    if (k.rehearsalDepth > 0 && !r.inTransaction) {
        // Deferred: the register is locked from its first write only, so a
        // question asked before it keeps nobody else out.
        r.db->exec(QStringLiteral("BEGIN"));
        r.inTransaction = true;
        r.rehearsing = true;
    } else if (k.rehearsalDepth > 0 && !r.rehearsing && !r.rehearsalSavepoint) {
        // A batch's transaction stands (a walk of the robot): the rehearsal
        // writes after a savepoint of its own, taken back at its end.
        r.db->exec(QStringLiteral("SAVEPOINT qv_rehearsal"));
        r.rehearsalSavepoint = true;
    } else if (k.batchDepth > 0 && !r.inTransaction) {
        r.db->exec(QStringLiteral("BEGIN IMMEDIATE"));
        r.inTransaction = true;
    }
    if (!r.wal.exists)
        r.wal = identityOf(walOf(path));
    armIdleRelease();
    return r.db;
}

DatabasePtr RegisterConnections::forReading(const QString& path)
{
    if (!writable(path))
        return Database::open(path, Database::Mode::ReadOnly);
    return forUpdate(path);
}

void RegisterConnections::release()
{
    releaseAll();
}

int RegisterConnections::keptCount()
{
    return int(kept().byPath.size());
}

RegisterBatch::RegisterBatch() : outer_(kept().batchDepth == 0)
{
    ++kept().batchDepth;
}

RegisterBatch::~RegisterBatch()
{
    if (outer_)
        commit();
    --kept().batchDepth;
    if (outer_)
        armIdleRelease();
}

bool RegisterBatch::commit(QString* error)
{
    bool ok = true;
    KeptRegisters& k = kept();
    for (auto it = k.byPath.begin(); it != k.byPath.end(); ++it)
        ok = endTransaction(it.key(), it.value(), error) && ok;
    return ok;
}

RegisterRehearsal::RegisterRehearsal() : outer_(kept().rehearsalDepth == 0)
{
    ++kept().rehearsalDepth;
}

RegisterRehearsal::~RegisterRehearsal()
{
    --kept().rehearsalDepth;
    if (!outer_)
        return;
    KeptRegisters& k = kept();
    for (auto it = k.byPath.begin(); it != k.byPath.end(); ++it) {
        endRehearsalSavepoint(it.value());
        if (it.value().rehearsing)
            endTransaction(it.key(), it.value(), nullptr);
    }
    armIdleRelease();
}

} // namespace qv
