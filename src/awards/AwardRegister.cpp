#include "awards/AwardRegister.h"

#include "entry/EntryContext.h"
#include "logdb/LogLayout.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"
#include "platform/db/SqliteStatement.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <QFile>
#include <QFileInfo>

namespace qv {

namespace {
const QStringList kWorked = {"Country", "Callsign", "Date", "Band", "Mode", "Confirmed", "eConfirmed", "Code"};
}

QString awardRegisterPath(const QString& fileName)
{
    const QString folder = logContext().LogFolderName;
    if (folder.isEmpty())
        return QString();
    const QString path = ProgramFolder::findCaseInsensitive(LogFolderPath(folder), fileName);
    return QFileInfo(path).isFile() ? path : QString();
}

const RegisterLayout& dxccLayout()
{
    static const RegisterLayout l{"DXCC.MDB", "TPL/DXCC.TPL", "Worked", kWorked};
    return l;
}

const RegisterLayout& waeLayout()
{
    static const RegisterLayout l{"WAE.MDB", "TPL/WAE.TPL", "Worked", kWorked};
    return l;
}

const RegisterLayout& wazLayout()
{
    static const RegisterLayout l{"WAZ.MDB", "TPL/WAZ.TPL", "WAZWorked",
                                  {"Zone", "Callsign", "Date", "Band", "Mode", "Confirmed", "eConfirmed"}};
    return l;
}

bool hasLayout(Database& db, const RegisterLayout& layout)
{
    if (!db.tableExists(QString::fromLatin1(layout.table)))
        return false;
    const QStringList cols = db.columnNames(QString::fromLatin1(layout.table));
    if (cols.size() < layout.columns.size())
        return false;
    for (int i = 0; i < layout.columns.size(); ++i)
        if (cols.at(i).compare(layout.columns.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

DatabasePtr openAwardRegister(const QString& path, const RegisterLayout& layout)
{
    auto db = Database::open(path);
    if (hasLayout(*db, layout))
        return db;
    const QString table = QString::fromLatin1(layout.table);
    const bool empty = !db->tableExists(table)
        || db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + Database::quoteIdentifier(db->tableName(table)))
                   .toLongLong() == 0;
    const QString tpl = ProgramFolder::path(QString::fromLatin1(layout.templateName));
    if (!empty || !QFileInfo(tpl).isFile())
        throw QvError(JetError::TooFewParameters,
                      QStringLiteral("Too few parameters. The award register %1 has an older layout.")
                          .arg(QString::fromLatin1(layout.fileName)));
    db.reset();
    // No kept connection may write into the file being replaced.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        releaseAwardRegisters();
    // The template goes in under a staging name first, so a failed copy keeps the old file.
    const QString staging = path + QStringLiteral(".new");
    QFile::remove(staging);
    Database::createFromTemplate(tpl, staging).reset();
    const bool removed = QFile::remove(path);
    // The old file's log and index would be replayed into the new one.
    if (removed)
        Database::removeSideFiles(path);
    if (!removed || !QFile::rename(staging, path)) {
        QFile::remove(staging);
        throw QvError(JetError::CouldNotOpen, QStringLiteral("The award register %1 could not be replaced.")
                                                  .arg(QString::fromLatin1(layout.fileName)));
    }
    return Database::open(path);
}

namespace {

struct KeptRegister {
    QString path;
    DatabasePtr db;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 schema = -1;
};

// Connections are bound to their thread; only the user-interface thread's calls
// keep theirs.
QHash<QString, KeptRegister>& keptRegisters()
{
    static QHash<QString, KeptRegister> kept;
    static const bool cleanUp = [] {
        // Closed while Qt's database registry still exists.
        qAddPostRoutine(releaseAwardRegisters);
        return true;
    }();
    Q_UNUSED(cleanUp);
    return kept;
}

bool fileIdentity(const QString& path, dev_t* device, ino_t* inode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = st.st_dev;
    *inode = st.st_ino;
    return true;
}

qint64 schemaCounter(Database& db)
{
    SqliteStatement st(db.handle(), QStringLiteral("PRAGMA schema_version"));
    return st.step() ? st.int64(0) : -1;
}

bool stillCurrent(const KeptRegister& k, const QString& path)
{
    if (!k.db || k.path != path)
        return false;
    dev_t device = 0;
    ino_t inode = 0;
    if (!fileIdentity(path, &device, &inode) || device != k.device || inode != k.inode)
        return false;
    // Opened read-only when the file could not be written; it may be writable now.
    if (sqlite3_db_readonly(k.db->handle(), "main") == 1
        && ::access(QFile::encodeName(path).constData(), W_OK) == 0)
        return false;
    try {
        return schemaCounter(*k.db) == k.schema;
    } catch (const QvError&) {
        // Damaged since it was opened: the fresh open tells the caller.
        return false;
    }
}

// The kept connections are closed once updates pause, so the award folder
// holds whole files (no write-ahead log beside them) while the program idles:
// an operator's copy of the folder then misses nothing.
constexpr int kIdleReleaseMs = 2000;

QPointer<QTimer>& idleTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

void restartIdleRelease()
{
    QPointer<QTimer>& timer = idleTimer();
    if (!timer) {
        // Owned by the application, so it goes with it.
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(kIdleReleaseMs);
        QObject::connect(timer, &QTimer::timeout, [] { releaseAwardRegisters(); });
    }
    timer->start();
}

} // namespace

DatabasePtr sharedAwardRegister(const QString& path, const RegisterLayout& layout)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return openAwardRegister(path, layout);
    const QString name = QString::fromLatin1(layout.fileName);
    restartIdleRelease();
    {
        const KeptRegister k = keptRegisters().value(name);
        if (stillCurrent(k, path))
            return k.db;
        // The file it holds was replaced, removed or changed: its log is
        // folded and emptied first, so nothing of it is replayed into the
        // file now at that name.
        if (k.db)
            k.db->foldWriteAheadLog();
    }
    keptRegisters().remove(name);
    // The open may replace an old-layout file, which releases every kept connection.
    auto db = openAwardRegister(path, layout);
    KeptRegister fresh;
    if (fileIdentity(path, &fresh.device, &fresh.inode)) {
        // A commit is then one flush of the log instead of the journal's
        // several, as the log's own saves do (local disks only).
        db->useWriteAheadLog();
        fresh.path = path;
        fresh.schema = schemaCounter(*db);
        fresh.db = db;
        keptRegisters().insert(name, fresh);
    }
    return db;
}

void releaseAwardRegisters()
{
    if (idleTimer())
        idleTimer()->stop();
    auto& kept = keptRegisters();
    for (KeptRegister& k : kept) {
        // Folded before the close: when another connection still holds the
        // file, closing this one would leave the newest slots in the log.
        if (k.db)
            k.db->foldWriteAheadLog();
    }
    kept.clear();
}

} // namespace qv
