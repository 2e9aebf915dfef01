/*
 * Reads the rows the eQSL export works from, and afterwards marks tagged QSOs as sent.
 * eqslSelection builds a SELECT over every column of the table and filters it with jet_like
 * against one or three bound patterns. It steps through the result once and hands the rows, with
 * the column names, to ExportTable::copyOf. markEqslSent runs one UPDATE per QSO number inside a
 * single transaction and adds up SQLite's per-statement change counts.
 */
#include "exchange/EqslSelection.h"

#include "exchange/ExportTable.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteStatement.h"

#include <QSqlQuery>

#include <sqlite3.h>

namespace qv {

std::unique_ptr<ExportTable> eqslSelection(Database& db, const QString& table, bool taggedOnly)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    // The column names fix both the SELECT list and the value order in each row: value c of a row
    // belongs to fields[c].
    const QStringList fields = db.columnNames(db.tableName(table));
    QStringList columns;
    for (const QString& f : fields)
        columns << Database::quoteIdentifier(f);
    const QString from = QStringLiteral("SELECT ") + columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + t;
    // Tagged mode keeps QSLOut values matching "*E". Otherwise a callsign is dropped when it
    // equals CQ, holds TEST, or holds a literal question mark, which the brackets in "*[?]*" stand
    // for.
    const QString sql = taggedOnly
        ? from + QStringLiteral(" WHERE jet_like(QSLOut, ?) ORDER BY QSONo")
        : from + QStringLiteral(" WHERE NOT jet_like(Callsign, ?) AND NOT jet_like(Callsign, ?)"
                                " AND NOT jet_like(Callsign, ?) ORDER BY QSONo");
    // The bound values are in the same order as the ? placeholders of the matching SQL.
    const QVariantList binds = taggedOnly ? QVariantList{QStringLiteral("*E")}
                                          : QVariantList{QStringLiteral("CQ"), QStringLiteral("*TEST*"),
                                                         QStringLiteral("*[?]*")};
    // Read whole in one prepared statement: a log of 100,000 QSOs is selected
    // in a fraction of what a row-by-row query costs.
    SqliteStatement read(db.handle(), sql);
    read.bind(binds);
    std::vector<QVariantList> rows;
    // Each step yields one row, in QSONo order, until the result runs out.
    while (read.step()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            row << read.value(c);
        rows.push_back(std::move(row));
    }
    return ExportTable::copyOf(fields, std::move(rows));
}

int markEqslSent(Database& db, const QString& table, const QVariantList& qsoNumbers, const QDate& day)
{
    // An empty list opens no transaction and changes nothing.
    if (qsoNumbers.isEmpty())
        return 0;
    const QString t = Database::quoteIdentifier(db.tableName(table));
    // The text written into QSLOut: "E ", then the day as two-digit day, month and year.
    const QString mark = QStringLiteral("E ") + day.toString(QStringLiteral("dd/MM/yy"));
    int changed = 0;
    Database::Transaction tx(db);
    // One prepared statement for every QSO, in one transaction.
    SqliteStatement update(db.handle(), QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE QSONo = ? AND QSLOut IS NOT NULL"
                                                       " AND QSLOut <> ''")
                                            .arg(t));
    for (const QVariant& no : qsoNumbers) {
        // Reset before each bind, so the statement stepped for the previous QSO can run again.
        update.reset();
        update.bind({mark, no});
        update.step();
        // sqlite3_changes reports the rows changed by the last statement: 0 for a QSONo that is
        // missing or whose QSLOut is NULL or empty, so those add nothing to the count.
        changed += sqlite3_changes(db.handle());
    }
    update.reset();
    tx.commit();
    return changed;
}

} // namespace qv
