/*
 * Reads log rows into RemovedQso records and hands them to listeners when rows are deleted or
 * edited. Three function-local statics hold the shared state: one replaceable removal listener, a
 * list of further removal listeners that only grows, and one edit listener. For a delete, readQsos
 * runs while the rows still exist and tellQsosRemoved runs after the delete. For an edit, readQsos
 * gives the rows before the change. tellQsosEdited then rereads them, tells the changed ones as
 * removed and passes their rowids to the edit listener. Every listener call runs inside an
 * ErrorTrap that always logs.
 */
#include "logdb/QsoRemoval.h"

#include "logdb/StoredQso.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorTrap.h"

#include <QHash>

#include <QSqlQuery>

#include <vector>

namespace qv {

namespace {

// Statics inside functions are made on first use, so registration from another file's static setup
// finds them ready.
std::function<void(Database&, const QList<RemovedQso>&)>& listener()
{
    static std::function<void(Database&, const QList<RemovedQso>&)> l;
    return l;
}

std::vector<std::function<void(Database&, const QList<RemovedQso>&)>>& moreListeners()
{
    static std::vector<std::function<void(Database&, const QList<RemovedQso>&)>> l;
    return l;
}

std::function<void(Database&, const QString&, const QList<qint64>&)>& editListener()
{
    static std::function<void(Database&, const QString&, const QList<qint64>&)> l;
    return l;
}

// A table named as in SQL (quoted) or plain: its plain name.
QString plainTableName(const QString& table)
{
    QString name = table;
    // Example: "My ""Log""" in quotes gives My "Log"; a lone quote character is returned
    // unchanged.
    if (name.size() > 1 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}

} // namespace

QList<RemovedQso> readQsos(Database& log, const QString& table, const QList<qint64>& rowids)
{
    QList<RemovedQso> out;
    // A row that cannot be read never stops its delete: it is only not told.
    ErrorTrap trap(QStringLiteral("Sub_ReadRemovedQsos"));
    trap.alwaysLog();
    trap.run([&] {
        const QString name = log.tableName(plainTableName(table));
        // A log without the cards column reads none.
        const bool withQsl = log.columnNames(name).contains(QStringLiteral("QSLIn"), Qt::CaseInsensitive);
        const QString sql =
            QStringLiteral("SELECT Callsign, \"Date\", Band, Mode, Code, Remarks, \"User\", STime, %2 FROM %1"
                           " WHERE rowid = ?")
                .arg(Database::quoteIdentifier(name), withQsl ? QStringLiteral("QSLIn") : QStringLiteral("''"));
        // One statement for every row: a bulk edit reads thousands.
        SqliteStatement q(log.handle(), sql);
        for (const qint64 rowid : rowids) {
            // reset lets the one prepared statement be bound again for the next rowid.
            q.reset();
            q.bindInt64(1, rowid);
            // A rowid with no row is skipped, so the result can be shorter than rowids; it keeps
            // their order.
            if (!q.step())
                continue;
            RemovedQso r;
            r.rowid = rowid;
            r.callsign = q.value(0).toString();
            r.date = StoredQsoDate(q.value(1));
            // The Band column is what fills frequency.
            r.frequency = q.value(2).toDouble();
            r.mode = q.value(3).toString();
            // Code is stored as Single and is cut toward zero: 2.7 gives 2.
            r.code = int(q.value(4).toDouble());
            r.remarks = q.value(5).toString();
            r.user = q.value(6).toString();
            r.startTime = q.value(7).toString();
            r.qslIn = q.value(8).toString();
            r.table = name;
            out << r;
        }
    });
    return out;
}

void tellQsosRemoved(Database& log, const QList<RemovedQso>& removed)
{
    // An empty list calls no listener.
    if (removed.isEmpty())
        return;
    // Each listener under its own guard: one that fails keeps none of the
    // others from following the log.
    if (listener()) {
        ErrorTrap trap(QStringLiteral("Sub_QsosRemoved"));
        trap.alwaysLog();
        trap.run([&] { listener()(log, removed); });
    }
    for (const auto& more : moreListeners()) {
        ErrorTrap trap(QStringLiteral("Sub_QsosRemoved"));
        trap.alwaysLog();
        trap.run([&] { more(log, removed); });
    }
}

void setQsoRemovalListener(std::function<void(Database& log, const QList<RemovedQso>& removed)> l)
{
    // Replaces any earlier listener; an empty function switches it off, since tellQsosRemoved
    // tests it first.
    listener() = std::move(l);
}

void addQsoRemovalListener(std::function<void(Database& log, const QList<RemovedQso>& removed)> l)
{
    // An empty function is ignored, and nothing here takes a listener off the list.
    if (l)
        moreListeners().push_back(std::move(l));
}

bool sameForRegisters(const RemovedQso& a, const RemovedQso& b)
{
    // rowid, table and startTime are not compared, so an edit that changes only STime is never
    // told.
    return a.callsign == b.callsign && a.date == b.date && a.frequency == b.frequency && a.mode == b.mode
        && a.code == b.code && a.remarks == b.remarks && a.user == b.user && a.qslIn == b.qslIn;
}

void tellQsosEdited(Database& log, const QString& table, const QList<RemovedQso>& before)
{
    // The rows as they stand now, read in one pass.
    QList<qint64> rowids;
    for (const RemovedQso& was : before)
        rowids << was.rowid;
    QHash<qint64, RemovedQso> now;
    for (const RemovedQso& q : readQsos(log, table, rowids))
        now.insert(q.rowid, q);
    QList<RemovedQso> changed;
    for (const RemovedQso& was : before) {
        const auto it = now.constFind(was.rowid);
        // A row that is gone or could not be reread counts as changed.
        if (it == now.constEnd() || !sameForRegisters(was, it.value()))
            changed << was;
    }
    if (changed.isEmpty())
        return;
    // The values from before the edit are told as removed, so listeners let go of the old state of
    // each changed row.
    tellQsosRemoved(log, changed);
    if (!editListener())
        return;
    rowids.clear();
    for (const RemovedQso& q : changed)
        rowids << q.rowid;
    // The edit is done: a count that fails is logged, never raised.
    ErrorTrap trap(QStringLiteral("Sub_QsosEdited"));
    trap.alwaysLog();
    // The edit listener gets the plain table name and only the rowids that changed, never all that
    // were read.
    trap.run([&] { editListener()(log, plainTableName(table), rowids); });
}

void setQsoEditListener(std::function<void(Database& log, const QString& table, const QList<qint64>& rowids)> l)
{
    editListener() = std::move(l);
}

} // namespace qv
