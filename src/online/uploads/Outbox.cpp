#include "online/uploads/Outbox.h"

#include "online/uploads/UploadRules.h"
#include "platform/ProgramFolder.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>

namespace qv {

namespace {
QAtomicInt connectionCounter;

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
    return e;
}

const char* kColumns = "id, service, logfile, logtable, recordkey, callsign, record, prompt, attempts, next_try";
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
                                "next_try INTEGER NOT NULL DEFAULT 0, created TEXT)"))
        && q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS paused (service TEXT PRIMARY KEY)"));
    q.exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    // Each answer removes a row: the write-ahead log keeps that cheap.
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

Outbox::~Outbox()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlQuery Outbox::query() const { return QSqlQuery(QSqlDatabase::database(connection_, false)); }

qint64 Outbox::add(const OutboxEntry& e)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("INSERT INTO outbox (service, logfile, logtable, recordkey, callsign, record, prompt, "
                             "attempts, next_try, created) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"));
    q.addBindValue(serviceName(e.service));
    q.addBindValue(e.logFile);
    q.addBindValue(e.logTable);
    q.addBindValue(e.recordKey);
    q.addBindValue(e.callsign);
    q.addBindValue(e.record);
    q.addBindValue(e.promptOn ? 1 : 0);
    q.addBindValue(e.nextTry);
    q.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    if (!q.exec())
        return 0;
    return q.lastInsertId().toLongLong();
}

void Outbox::remove(qint64 id)
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("DELETE FROM outbox WHERE id = ?"));
    q.addBindValue(id);
    q.exec();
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

std::optional<OutboxEntry> Outbox::nextDue(UploadService s, qint64 now) const
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE service = ? AND next_try <= ? ORDER BY id LIMIT 1")
                  .arg(QLatin1String(kColumns)));
    q.addBindValue(serviceName(s));
    q.addBindValue(now);
    if (q.exec() && q.next())
        return entryFrom(q);
    return std::nullopt;
}

std::optional<qint64> Outbox::earliest(UploadService s) const
{
    QSqlQuery q = query();
    q.prepare(QStringLiteral("SELECT MIN(next_try) FROM outbox WHERE service = ?"));
    q.addBindValue(serviceName(s));
    if (q.exec() && q.next() && !q.value(0).isNull())
        return q.value(0).toLongLong();
    return std::nullopt;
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
    q.exec(QStringLiteral("UPDATE outbox SET next_try = 0"));
}

void Outbox::setPaused(UploadService s, bool paused)
{
    QSqlQuery q = query();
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
