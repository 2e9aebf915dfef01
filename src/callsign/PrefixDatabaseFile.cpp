/*
 * Loads and checks the prefix database file through a read-only connection.
 * readPrefixDatabaseQuietly reads the UserCallsigns table and then the Prefix table into one
 * record list, with user records first, and shares repeated texts through a pool. It also picks up
 * the optional IssueNr release facts, and a failure there does not spoil the load.
 * readPrefixDatabase adds the logging of that failure. The two check functions run inside an
 * ErrorTrap and turn any thrown error into false plus its number and text.
 */
#include "callsign/PrefixDatabaseFile.h"

#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "settings/ErrorTrap.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>

namespace qv {

namespace {

// One read-only connection through the data layer for the life of the object.
class ReadOnlyConnection {
public:
    explicit ReadOnlyConnection(const QString& path)
        : db_(Database::open(path, Database::Mode::ReadOnly))
    {
        // A file from outside must not run code through its schema.
        QSqlQuery(db_->connection()).exec(QStringLiteral("PRAGMA trusted_schema=OFF"));
    }

    QSqlQuery query(const QString& sql) const
    {
        QSqlQuery q(db_->connection());
        // Forward-only suits every caller here, since each one steps through a result once with
        // next().
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw QvError(JetError::UnrecognizedFormat, q.lastError().text());
        return q;
    }

    // Stored table name matching name without regard to case, or empty.
    QString table(const QString& name) const
    {
        return db_->tableExists(name) ? db_->tableName(name) : QString();
    }

private:
    DatabasePtr db_;
};

QString quoted(const QString& identifier)
{
    return Database::quoteIdentifier(identifier);
}

// A value that converts to a number and is not stored as text is a day count from the fixed base
// date; the qint64 cast drops the fraction, so 45000.75 counts as 45000 days. Text is tried as an
// ISO date on its first ten characters, then as a number. Anything else gives an invalid date.
QDate readDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    bool numeric = false;
    const double serial = v.toDouble(&numeric);
    if (numeric && v.typeId() != QMetaType::QString)
        return QDate(1899, 12, 30).addDays(qint64(serial));
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    const double s2 = text.toDouble(&numeric);
    return numeric ? QDate(1899, 12, 30).addDays(qint64(s2)) : QDate();
}

// The text of the field at index i (-1: a field the table lacks).
QString prefixFieldText(const QSqlQuery& q, int i)
{
    if (i < 0)
        return {};
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

// Some 30,000 records hold a few hundred different continents, countries,
// zones, positions and notes: each text is kept once and shared, which takes
// megabytes off the start's peak memory.
class PrefixTextPool {
public:
    QString operator()(const QString& text)
    {
        if (text.isEmpty())
            return {};
        const auto it = texts_.constFind(text);
        if (it != texts_.constEnd())
            return *it;
        texts_.insert(text);
        return text;
    }

private:
    QSet<QString> texts_;
};

void readTable(const ReadOnlyConnection& c, const QString& table, std::vector<PrefixRecord>& out, int* count,
               PrefixTextPool& pool)
{
    QSqlQuery q = c.query(QStringLiteral("SELECT * FROM ") + quoted(table));
    const QSqlRecord rec = q.record();
    // indexOf gives −1 for a column the table lacks, and every read below checks for that.
    const int iDate = rec.indexOf(QStringLiteral("Date"));
    const int iDel = rec.indexOf(QStringLiteral("DelDate"));
    const int iPLen = rec.indexOf(QStringLiteral("PLen"));
    const int iCode = rec.indexOf(QStringLiteral("Code"));
    const int iOffset = rec.indexOf(QStringLiteral("TimeOffset"));
    // Looked up once, not per record: some 30,000 records are read at start.
    const int iPX = rec.indexOf(QStringLiteral("PX"));
    const int iContinent = rec.indexOf(QStringLiteral("Continent"));
    const int iCountry = rec.indexOf(QStringLiteral("Country"));
    const int iCQZ = rec.indexOf(QStringLiteral("CQZ"));
    const int iITUZ = rec.indexOf(QStringLiteral("ITUZ"));
    const int iStatus = rec.indexOf(QStringLiteral("Status"));
    const int iPosition = rec.indexOf(QStringLiteral("Position"));
    const int iCapital = rec.indexOf(QStringLiteral("Capital"));
    const int iMap = rec.indexOf(QStringLiteral("Map"));
    const int iRemarks = rec.indexOf(QStringLiteral("Remarks"));
    int n = 0;
    while (q.next()) {
        ++n;
        PrefixRecord r;
        r.PX = prefixFieldText(q, iPX);
        r.Date = iDate >= 0 ? readDate(q.value(iDate)) : QDate();
        r.DelDate = iDel >= 0 ? readDate(q.value(iDel)) : QDate();
        if (!r.Date.isValid() || !r.DelDate.isValid()) {
            // A record without both bounds is never valid (as NULL BETWEEN is never true).
            r.Date = QDate(9999, 12, 31);
            r.DelDate = QDate(1, 1, 1);
        }
        r.Continent = pool(prefixFieldText(q, iContinent));
        r.Country = pool(prefixFieldText(q, iCountry));
        r.CQZ = pool(prefixFieldText(q, iCQZ));
        r.ITUZ = pool(prefixFieldText(q, iITUZ));
        r.Status = pool(prefixFieldText(q, iStatus));
        // PLen and Code are 0 when the column is missing; toInt also gives 0 for NULL or
        // non-numeric text.
        r.PLen = iPLen >= 0 ? q.value(iPLen).toInt() : 0;
        r.Position = pool(prefixFieldText(q, iPosition));
        r.Code = iCode >= 0 ? q.value(iCode).toInt() : 0;
        r.Capital = pool(prefixFieldText(q, iCapital));
        r.Map = pool(prefixFieldText(q, iMap));
        r.Remarks = pool(prefixFieldText(q, iRemarks));
        // Only a present, non-empty offset is set, so any other keeps PrefixRecord's default.
        if (iOffset >= 0 && !q.value(iOffset).isNull() && !q.value(iOffset).toString().isEmpty())
            r.TimeOffset = q.value(iOffset).toDouble();
        out.push_back(std::move(r));
    }
    // next() also returns false on a read error; this check keeps a half-read table from passing,
    // and count is then left untouched.
    if (q.lastError().isValid())
        throw QvError(JetError::UnrecognizedFormat, q.lastError().text());
    *count = n;
}

} // namespace

const QStringList& prefixFieldNames()
{
    static const QStringList names = {
        QStringLiteral("PX"), QStringLiteral("Date"), QStringLiteral("DelDate"), QStringLiteral("Continent"),
        QStringLiteral("Country"), QStringLiteral("CQZ"), QStringLiteral("ITUZ"), QStringLiteral("Status"),
        QStringLiteral("PLen"), QStringLiteral("Position"), QStringLiteral("Code"), QStringLiteral("Capital"),
        QStringLiteral("Map"), QStringLiteral("Remarks"), QStringLiteral("TimeOffset")};
    return names;
}

PrefixDatabaseContent readPrefixDatabaseQuietly(const QString& path)
{
    PrefixDatabaseContent out;
    ReadOnlyConnection c(path);
    const QString prefix = c.table(QStringLiteral("Prefix"));
    const QString user = c.table(QStringLiteral("UserCallsigns"));
    // table() matches names without regard to case, so a stored "prefix" is found too.
    if (prefix.isEmpty() || user.isEmpty())
        throw QvError(JetError::TableNotFound, QStringLiteral("The prefix database has no table Prefix or UserCallsigns."));
    QSqlQuery probe = c.query(QStringLiteral("SELECT * FROM ") + quoted(prefix) + QStringLiteral(" LIMIT 0"));
    // fieldCount is the sum of the column counts of both tables, read from empty results.
    out.fieldCount = probe.record().count();
    probe = c.query(QStringLiteral("SELECT * FROM ") + quoted(user) + QStringLiteral(" LIMIT 0"));
    out.fieldCount += probe.record().count();
    // Room for both tables at once: grown as it goes, the list would be copied
    // and held twice on the way.
    qsizetype rows = 0;
    for (const QString& t : {user, prefix}) {
        QSqlQuery count = c.query(QStringLiteral("SELECT COUNT(*) FROM ") + quoted(t));
        if (count.next())
            rows += count.value(0).toLongLong();
    }
    // Reserves the sum of both COUNT(*) results; a count query that returns no row adds 0.
    out.records.reserve(size_t(rows));
    PrefixTextPool pool;
    // UserCallsigns is read before Prefix, so user records lead out.records; one pool serves both
    // tables.
    readTable(c, user, out.records, &out.userCount, pool);
    readTable(c, prefix, out.records, &out.masterCount, pool);

    const QString issue = c.table(QStringLiteral("IssueNr"));
    if (!issue.isEmpty()) {
        out.hasIssueTable = true;
        // The release facts only label the information window: a failure here
        // is kept for the log, it does not make the database bad.
        try {
            QSqlQuery q = c.query(QStringLiteral("SELECT * FROM ") + quoted(issue));
            if (q.next()) {
                out.hasIssueRecord = true;
                // A missing Nr or Release_Date column gives indexOf −1, and QSqlQuery::value then
                // returns an invalid QVariant, giving 0 or empty text.
                out.issueNr = q.value(q.record().indexOf(QStringLiteral("Nr"))).toInt();
                out.releaseDate = q.value(q.record().indexOf(QStringLiteral("Release_Date"))).toString();
            }
        } catch (const QvError& e) {
            // With issueError set, a failed read can be told apart from an empty IssueNr table,
            // which leaves both record fields unset and no error.
            out.issueErrorNumber = e.number();
            out.issueError = e.description();
        } catch (const std::exception& e) {
            out.issueError = QString::fromLocal8Bit(e.what());
        }
    }
    return out;
}

void logPrefixIssueFailure(const PrefixDatabaseContent& content)
{
    // Nothing is logged when the issue read succeeded.
    if (content.issueError.isEmpty())
        return;
    ErrorTrap trap(QStringLiteral("Sub_Initiateprefix IssueNr"));
    // The stored error is thrown again inside the trap, so the trap reports it under the name
    // given above, as it does any other error.
    trap.run([&] { throw QvError(content.issueErrorNumber, content.issueError); });
}

PrefixDatabaseContent readPrefixDatabase(const QString& path)
{
    // The quiet read followed by the log; the two can also be called separately.
    PrefixDatabaseContent out = readPrefixDatabaseQuietly(path);
    logPrefixIssueFailure(out);
    return out;
}

bool checkPrefixDatabaseFile(const QString& path, int* errorNumber, QString* errorText, bool requireAllFields)
{
    ErrorTrap trap(QStringLiteral("Func_CheckPrefixDatabase"));
    const bool ok = trap.run([&] {
        ReadOnlyConnection c(path);
        // integrity_check returns the single row "ok" for a sound file; any other first row, or
        // none, is reported as damage with that text.
        QSqlQuery q = c.query(QStringLiteral("PRAGMA integrity_check"));
        const QString verdict = q.next() ? q.value(0).toString() : QString();
        if (verdict != QLatin1String("ok"))
            throw QvError(JetError::UnrecognizedFormat,
                          QStringLiteral("The database file is damaged (%1).").arg(verdict));
        QList<int> widths;
        for (const char* t : {"Prefix", "UserCallsigns"}) {
            const QString table = c.table(QLatin1String(t));
            if (table.isEmpty())
                throw QvError(JetError::TableNotFound, QStringLiteral("Table %1 is missing.").arg(QLatin1String(t)));
            const QSqlRecord rec = c.query(QStringLiteral("SELECT * FROM ") + quoted(table) + QStringLiteral(" LIMIT 0")).record();
            widths << rec.count();
            // Without requireAllFields only the presence of the tables and their equal width are
            // checked, not the field names.
            if (!requireAllFields)
                continue;
            for (const QString& f : prefixFieldNames()) {
                if (rec.indexOf(f) < 0)
                    throw QvError(JetError::ItemNotFound,
                                  QStringLiteral("Field %1 of table %2 is missing.").arg(f, QLatin1String(t)));
            }
        }
        // The two tables are read as one union: their fields must pair up.
        if (widths.value(0) != widths.value(1))
            throw QvError(JetError::ItemNotFound, QStringLiteral("Tables Prefix and UserCallsigns do not match."));
    });
    // Both out-parameters may be null; on success they are set to 0 and empty text.
    if (errorNumber)
        *errorNumber = ok ? 0 : int(trap.errorNumber());
    if (errorText)
        *errorText = ok ? QString() : trap.errorDescription();
    return ok;
}

bool checkPrefixReleaseContent(const QString& path, int* errorNumber, QString* errorText)
{
    ErrorTrap trap(QStringLiteral("Func_CheckPrefixRelease"));
    const bool ok = trap.run([&] {
        ReadOnlyConnection c(path);
        // Each of the three tables must exist and hold at least one row; the first failure ends
        // the loop and is the one reported.
        for (const char* t : {"Prefix", "UserCallsigns", "IssueNr"}) {
            const QString table = c.table(QLatin1String(t));
            if (table.isEmpty())
                throw QvError(JetError::TableNotFound, QStringLiteral("Table %1 is missing.").arg(QLatin1String(t)));
            QSqlQuery q = c.query(QStringLiteral("SELECT 1 FROM ") + quoted(table) + QStringLiteral(" LIMIT 1"));
            if (!q.next())
                throw QvError(JetError::NoCurrentRecord, QStringLiteral("Table %1 is empty.").arg(QLatin1String(t)));
        }
    });
    if (errorNumber)
        *errorNumber = ok ? 0 : int(trap.errorNumber());
    if (errorText)
        *errorText = ok ? QString() : trap.errorDescription();
    return ok;
}

} // namespace qv
