/*
 * Reads the label queue and the multi-QSO list from the open log table, and rewrites QSLOut to a
 * sent mark once labels are printed. whereOf filters by queued mark, orderOf turns the sort
 * setting into an ORDER BY over real columns only, and readRows copies each row, rowid first, into
 * a LabelQueue. mark reads every chosen row before any update, then writes all changes in one
 * transaction.
 */
#include "qsl/labels/LabelQueue.h"

#include "convert/QslMarks.h"
#include "platform/QvError.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

namespace {

// Equal flags (both on or both off) select bureau and direct together; listener marks are in every
// case. withWhere opens a clause or extends one, as readMultiQueue does after its IN subquery.
QString whereOf(const QueueSelection& sel, bool withWhere)
{
    const bool both = sel.buro == sel.direct;
    QString marks;
    if (both)
        marks = QStringLiteral("jet_like(QSLOut, 'B') OR jet_like(QSLOut, 'D') OR jet_like(QSLOut, 'L *')");
    else if (sel.buro)
        marks = QStringLiteral("jet_like(QSLOut, 'B') OR jet_like(QSLOut, 'L *')");
    else
        marks = QStringLiteral("jet_like(QSLOut, 'D') OR jet_like(QSLOut, 'L *')");
    return (withWhere ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + marks + QLatin1Char(')');
}

QString orderOf(Database& db, const QString& table, const QueueSelection& sel)
{
    const QStringList columns = db.columnNames(table);
    // Only DESC (trimmed, any case) sorts descending; any other text, empty included, gives ASC.
    const QString dir = sel.direction.trimmed().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0
        ? QStringLiteral(" DESC")
        : QStringLiteral(" ASC");
    QStringList keys;
    // Each comma-separated name is matched without case against the columns and emitted, quoted,
    // in the column's own spelling; unmatched names are dropped. E.g. 'date, stime, foo' over
    // columns Date and Stime orders by Date, Stime.
    for (const QString& f : sel.sortFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        for (const QString& c : columns)
            if (c.compare(f.trimmed(), Qt::CaseInsensitive) == 0)
                keys << Database::quoteIdentifier(c);
    // With no usable key the statement still orders, by rowid.
    if (keys.isEmpty())
        keys << QStringLiteral("rowid");
    // The direction follows the last key, as the sort box's text did.
    return QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", ")) + dir;
}

LabelQueue readRows(Database& db, const QString& sql)
{
    LabelQueue q;
    QSqlQuery r = db.exec(sql);
    const QSqlRecord rec = r.record();
    // Column 0 is the rowid selected first, so names and values start at column 1 and stay aligned
    // index for index.
    for (int i = 1; i < rec.count(); ++i)
        q.fields << rec.fieldName(i);
    while (r.next()) {
        QueuedQso row;
        row.rowId = r.value(0).toLongLong();
        row.values.reserve(rec.count() - 1);
        for (int i = 1; i < rec.count(); ++i)
            row.values << r.value(i);
        q.rows.push_back(std::move(row));
    }
    return q;
}

// Callsigns with more than one row passing the mark filter, used as readMultiQueue's IN subquery.
QString multiCallsQuery(const QString& t, const QueueSelection& sel)
{
    return QStringLiteral("SELECT Callsign FROM %1").arg(t) + whereOf(sel, true)
        + QStringLiteral(" GROUP BY Callsign HAVING COUNT(Callsign) > 1");
}

QString today(const QDate& d)
{
    // Day, month and two-digit year, two digits each, slash-separated.
    return d.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

int LabelQueue::field(const char* name) const
{
    // The first name equal ignoring case wins.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant LabelQueue::value(size_t row, const char* name) const
{
    const int f = field(name);
    // An unknown field, a row past the end, or a row shorter than the fields gives an invalid
    // QVariant, which text() turns into an empty string.
    return f < 0 || row >= rows.size() ? QVariant() : rows[row].values.value(f);
}

LabelQueue readLabelQueue(Database& db, const QString& table, const QueueSelection& sel)
{
    const QString name = db.tableName(table);
    const QString t = Database::quoteIdentifier(name);
    return readRows(db, QStringLiteral("SELECT rowid, * FROM %1").arg(t) + whereOf(sel, true) + orderOf(db, name, sel));
}

std::vector<MultiCall> readMultiCalls(Database& db, const QString& table, const QueueSelection& sel)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    QSqlQuery r = db.exec(QStringLiteral("SELECT Callsign AS \"MULTI QSL\", COUNT(Callsign) AS QTY FROM %1").arg(t)
                          + whereOf(sel, true) + QStringLiteral(" GROUP BY Callsign HAVING COUNT(Callsign) > 1"));
    std::vector<MultiCall> out;
    while (r.next())
        out.push_back({r.value(0).toString(), r.value(1).toInt()});
    return out;
}

LabelQueue readMultiQueue(Database& db, const QString& table, const QueueSelection& sel)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    // The outer mark filter repeats the subquery's, so only queued rows of those callsigns are
    // read, grouped by callsign.
    return readRows(db, QStringLiteral("SELECT rowid, * FROM %1 WHERE Callsign IN (").arg(t) + multiCallsQuery(t, sel)
                            + QLatin1Char(')') + whereOf(sel, false)
                            + QStringLiteral(" ORDER BY Callsign, Band, \"Date\""));
}

QString labelSentMark(const QString& queued, const QDate& d)
{
    if (queued.isEmpty())
        return queued;
    const QString t = queued.trimmed();
    // A bare B or D keeps its own case: ' d ' becomes 'd ' and the date.
    if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return t.left(1) + QLatin1Char(' ') + today(d);
    const QString listener = StripListener(queued);
    // An 'L ' mark whose listener part StripListener leaves empty falls through to the bureau
    // mark.
    if (queued.startsWith(QLatin1String("L "), Qt::CaseInsensitive) && !listener.isEmpty())
        return QStringLiteral("LS-") + listener;
    return QStringLiteral("B ") + today(d);
}

namespace {
int mark(Database& db, const QString& table, const std::vector<qint64>& rowIds, const QDate& d, bool bureauDirectOnly)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    std::vector<std::pair<qint64, QString>> changes;
    for (qint64 id : rowIds) {
        // Each rowid is read alone; a missing row or a Null QSLOut is skipped and not counted.
        const QVariant v = db.scalar(QStringLiteral("SELECT QSLOut FROM %1 WHERE rowid = ?").arg(t), {id});
        if (!v.isValid() || v.isNull())
            continue;
        const QString old = v.toString();
        // In export mode only marks that are exactly B or D after trimming are rewritten.
        if (bureauDirectOnly && old.trimmed().compare(QLatin1String("B"), Qt::CaseInsensitive) != 0
            && old.trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) != 0)
            continue;
        const QString now = labelSentMark(old, d);
        // Unchanged marks are neither written nor counted.
        if (now != old)
            changes.emplace_back(id, now);
    }
    if (changes.empty())
        return 0;
    // Updates are gathered first, so the transaction holds only writes and the count equals the
    // rows written.
    Database::Transaction tx(db);
    for (const auto& [id, m] : changes)
        db.exec(QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE rowid = ?").arg(t), {m, id});
    tx.commit();
    return int(changes.size());
}
} // namespace

int markLabelsSent(Database& db, const QString& table, const std::vector<qint64>& rowIds, const QDate& d)
{
    return mark(db, table, rowIds, d, false);
}

int markBureauDirectSent(Database& db, const QString& table, const std::vector<qint64>& rowIds, const QDate& d)
{
    return mark(db, table, rowIds, d, true);
}

} // namespace qv
