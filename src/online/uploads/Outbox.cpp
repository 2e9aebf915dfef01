/*
 * Keeps a queue of uploads waiting to be sent, in an SQLite file (Uploads.db in the program folder
 * unless a path is given), next to a table of paused services. Each Outbox opens its own named
 * connection and closes it when destroyed. An entry links back to its QSO by log file, table and
 * rowid, and its optional context is stored as compact JSON. nextDue hands out due entries in id
 * order; remove drops an entry, and retryLater records its attempt count and next try.
 */
#include "online/uploads/Outbox.h"

#include "online/uploads/UploadRules.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {
// Numbers the connection names (qv_outbox_0, qv_outbox_1 and so on), so each Outbox gets a
// connection of its own.
QAtomicInt connectionCounter;

// No context is stored as an empty string, which contextFrom reads back as none.
QString contextText(const std::optional<UploadRecordContext>& c)
{
    if (!c)
        return {};
    const QJsonObject o{{QStringLiteral("station"), c->stationCallsign},
                        {QStringLiteral("operator"), c->operatorCallsign},
                        {QStringLiteral("qrzlog"), c->qrzLogCallsign},
                        {QStringLiteral("hamqth"), c->hamQthCallsign},
                        {QStringLiteral("message"), c->eqslMessage},
                        {QStringLiteral("merge"), c->merge}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON object gives no context. Missing keys read as empty text, and a missing
// merge reads as false.
std::optional<UploadRecordContext> contextFrom(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QJsonDocument d = QJsonDocument::fromJson(text.toUtf8());
    if (!d.isObject())
        return std::nullopt;
    const QJsonObject o = d.object();
    UploadRecordContext c;
    c.stationCallsign = o.value(QStringLiteral("station")).toString();
    c.operatorCallsign = o.value(QStringLiteral("operator")).toString();
    c.qrzLogCallsign = o.value(QStringLiteral("qrzlog")).toString();
    c.hamQthCallsign = o.value(QStringLiteral("hamqth")).toString();
    c.eqslMessage = o.value(QStringLiteral("message")).toString();
    c.merge = o.value(QStringLiteral("merge")).toBool();
    return c;
}

// A log file as one file, however its path was written.
QString sameFile(const QString& path)
{
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead.
    const QFileInfo f(path);
    const QString canonical = f.canonicalFilePath();
    return canonical.isEmpty() ? f.absoluteFilePath() : canonical;
}

// Reads the columns by position, in the order of kColumns, so the two must change together.
OutboxEntry entryFrom(const QSqlQuery& q)
{
    OutboxEntry e;
    e.id = q.value(0).toLongLong();
    uploadServiceByName(q.value(1).toString(), &e.service);
    e.logFile = q.value(2).toString();
    e.logTable = q.value(3).toString();
    e.recordKey = q.value(4).toLongLong();
    e.callsign = q.value(5).toString();
    e.record = q.value(6).toString();
    e.promptOn = q.value(7).toInt() != 0;
    e.attempts = q.value(8).toInt();
    e.nextTry = q.value(9).toLongLong();
    e.markEqsl = q.value(10).toInt() != 0;
    e.context = contextFrom(q.value(11).toString());
    return e;
}

// The column order that entryFrom reads by position.
const char* kColumns
    = "id, service, logfile, logtable, recordkey, callsign, record, prompt, attempts, next_try, mark, context";
// A service is stored by its rule's name, which is the text every query of the service column
// compares against.
QString serviceName(UploadService s) { return QString::fromLatin1(uploadRules(s).name); }
} // namespace

Outbox::Outbox(QString path)
    : path_(path.isEmpty() ? ProgramFolder::path(QStringLiteral("Uploads.db")) : std::move(path))
    , connection_(QStringLiteral("qv_outbox_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    ok_ = db.open();
    if (!ok_)
        return;
    QSqlQuery q(db);
    ok_ = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "service TEXT NOT NULL, logfile TEXT, logtable TEXT, recordkey INTEGER, callsign TEXT, "
                                "record TEXT NOT NULL, prompt INTEGER, attempts INTEGER NOT NULL DEFAULT 0, "
                                "next_try INTEGER NOT NULL DEFAULT 0, created TEXT, mark INTEGER, context TEXT)"))
        && q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS paused (service TEXT PRIMARY KEY)"))
        && addMissingColumns();
    // Another connection's lock is waited on for up to 2000 ms before a statement fails.
    q.exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    // Each answer removes a row: the write-ahead log keeps that cheap, on a
    // local file system only (its index does not work over a network share).
    if (Database::writeAheadLogFits(path_)) {
        q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    }
}

Outbox::~Outbox()
{
    {
        // This handle must be gone before removeDatabase, which is why it lives in its own block.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

// Passing false fetches the named connection without reopening it.
QSqlQuery Outbox::query() const { return QSqlQuery(QSqlDatabase::database(connection_, false)); }

// A file of an earlier version has no mark or context yet: the columns are
// added and its entries kept. There only eQSL's entries carried a row, and
// only those its acceptance was to mark.
bool Outbox::addMissingColumns()
{
    QSqlQuery q = query();
    QStringList have;
    if (!q.exec(QStringLiteral("PRAGMA table_info(outbox)")))
        return false;
    while (q.next())
        have << q.value(1).toString().toLower();
    if (!have.contains(QLatin1String("context")) && !q.exec(QStringLiteral("ALTER TABLE outbox ADD COLUMN context TEXT")))
        return false;
    // Old eQSL rows with a QSO row are set to be marked only when mark is first added, never on
    // later openings.
    if (have.contains(QLatin1String("mark")))
        return true;
    return q.exec(QStringLiteral("ALTER TABLE outbox ADD COLUMN mark INTEGER"))
        && q.exec(QStringLiteral("UPDATE outbox SET mark = 1 WHERE service = 'eQSL' AND recordkey > 0"));
}

qint64 Outbox::add(const OutboxEntry& e)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("INSERT INTO outbox (service, logfile, logtable, recordkey, callsign, record, prompt, "
                             "attempts, next_try, created, mark, context) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"));
    q.addBindValue(serviceName(e.service));
    // The log file is stored in the form sameFile gives, so linkedTo and linkedToLog match however
    // the path was written.
    q.addBindValue(e.logFile.isEmpty() ? QString() : sameFile(e.logFile));
    q.addBindValue(e.logTable);
    q.addBindValue(e.recordKey);
    q.addBindValue(e.callsign);
    q.addBindValue(e.record);
    q.addBindValue(e.promptOn ? 1 : 0);
    q.addBindValue(e.nextTry);
    q.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    q.addBindValue(e.markEqsl ? 1 : 0);
    q.addBindValue(contextText(e.context));
    // A waiting upload is a copy of a saved QSO: it is on disk before add
    // returns, as the log's own commit is (a lost answer's removal only sends
    // an upload twice, so those keep the cheaper NORMAL).
    query().exec(QStringLiteral("PRAGMA synchronous = FULL"));
    const bool added = q.exec();
    query().exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // 0 marks failure; AUTOINCREMENT ids start at 1, so no row has id 0.
    if (!added)
        return 0;
    return q.lastInsertId().toLongLong();
}

bool Outbox::remove(qint64 id)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("DELETE FROM outbox WHERE id = ?"));
    q.addBindValue(id);
    return q.exec();
}

bool Outbox::replaceRecord(qint64 id, const QString& callsign, const QString& record)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("UPDATE outbox SET callsign = ?, record = ? WHERE id = ?"));
    q.addBindValue(callsign);
    q.addBindValue(record);
    q.addBindValue(id);
    return q.exec();
}

namespace {
// The entries the prepared query finds that belong to the log file.
std::vector<OutboxEntry> entriesOfFile(QSqlQuery& q, const QString& logFile)
{
    std::vector<OutboxEntry> out;
    const QString file = sameFile(logFile);
    // The file is compared in code, not in SQL, because both sides must go through sameFile.
    // Entries with no log file never match.
    if (q.exec())
        while (q.next()) {
            OutboxEntry e = entryFrom(q);
            if (!e.logFile.isEmpty() && sameFile(e.logFile) == file)
                out.push_back(std::move(e));
        }
    return out;
}
} // namespace

std::vector<OutboxEntry> Outbox::linkedTo(const QString& logFile, const QString& logTable, qint64 recordKey) const
{
    // Only entries with a row key and a file can be linked; a key of 0 or below gives none.
    if (recordKey <= 0 || logFile.isEmpty())
        return {};
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE recordkey = ? AND logtable = ? COLLATE NOCASE ORDER BY id")
                  .arg(QLatin1String(kColumns)));
    q.addBindValue(recordKey);
    q.addBindValue(logTable);
    return entriesOfFile(q, logFile);
}

std::vector<OutboxEntry> Outbox::linkedToLog(const QString& logFile) const
{
    if (logFile.isEmpty())
        return {};
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE recordkey > 0 ORDER BY id").arg(QLatin1String(kColumns)));
    return entriesOfFile(q, logFile);
}

void Outbox::retryLater(qint64 id, int attempts, qint64 nextTry)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("UPDATE outbox SET attempts = ?, next_try = ? WHERE id = ?"));
    q.addBindValue(attempts);
    q.addBindValue(nextTry);
    q.addBindValue(id);
    q.exec();
}

std::optional<OutboxEntry> Outbox::nextDue(UploadService s, qint64 now, qint64 afterId) const
{
    QSqlQuery q = query();
    // afterId lets the caller step through the due entries: 0 gives the first due one, and the
    // last id returned gives the one after it.
    q.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE service = ? AND next_try <= ? AND id > ? ORDER BY id LIMIT 1")
                  .arg(QLatin1String(kColumns)));
    q.addBindValue(serviceName(s));
    q.addBindValue(now);
    q.addBindValue(afterId);
    if (q.exec() && q.next())
        return entryFrom(q);
    return std::nullopt;
}

std::optional<qint64> Outbox::earliest(UploadService s) const
{
    QSqlQuery q = query();
    // MIN also covers entries that are not yet due. With no entry for the service it is NULL, and
    // the result is empty.
    q.prepare(QStringLiteral("SELECT MIN(next_try) FROM outbox WHERE service = ?"));
    q.addBindValue(serviceName(s));
    if (q.exec() && q.next() && !q.value(0).isNull())
        return q.value(0).toLongLong();
    return std::nullopt;
}

bool Outbox::holds(qint64 id) const
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE id = ?"));
    q.addBindValue(id);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

int Outbox::count(UploadService s) const
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE service = ?"));
    q.addBindValue(serviceName(s));
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

int Outbox::count() const
{
    QSqlQuery q = query();
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM outbox")) && q.next() ? q.value(0).toInt() : 0;
}

std::vector<OutboxEntry> Outbox::all() const
{
    std::vector<OutboxEntry> out;
    QSqlQuery q = query();
    if (q.exec(QStringLiteral("SELECT %1 FROM outbox ORDER BY id").arg(QLatin1String(kColumns))))
        while (q.next())
            out.push_back(entryFrom(q));
    return out;
}

void Outbox::makeAllDue()
{
    QSqlQuery q = query();
    // next_try 0 makes every entry due at any later nextDue.
    q.exec(QStringLiteral("UPDATE outbox SET next_try = 0"));
}

void Outbox::setPaused(UploadService s, bool paused)
{
    QSqlQuery q = query();
    // service is the paused table's key, so pausing twice keeps one row, and resuming a service
    // that is not paused changes nothing.
    q.prepare(paused ? QStringLiteral("INSERT OR IGNORE INTO paused (service) VALUES (?)")
                     : QStringLiteral("DELETE FROM paused WHERE service = ?"));
    q.addBindValue(serviceName(s));
    q.exec();
}

bool Outbox::paused(UploadService s) const
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM paused WHERE service = ?"));
    q.addBindValue(serviceName(s));
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

} // namespace qv
