/*
 * Finds the log QSO behind a grid-square register row in at most two queries. The first query
 * matches callsign, date, the locator anywhere in Remarks, band and mode. The second drops band
 * and mode, and the lowest QSONo wins in each.
 */
#include "registers/vhf/GridQsoFinder.h"

#include "awards/AwardUpdate.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace qv {

qlonglong findGridQso(Database& log, const QString& table, const GridQsoKey& key)
{
    // Returns -1 without querying when the callsign is empty, the date invalid or the table
    // absent.
    if (key.callsign.isEmpty() || !key.date.isValid() || !log.tableExists(table))
        return -1;
    const QString from = QStringLiteral("SELECT QSONo FROM ") + Database::quoteIdentifier(log.tableName(table))
        + QStringLiteral(" WHERE jet_like(Callsign, ?) AND substr(\"Date\", 1, 10) = ? AND jet_like(Remarks, ?)");
    // The stored Date is cut to its first 10 characters and compared with the ISO date text; the
    // locator is wrapped in "*" so it may sit anywhere in Remarks.
    const QVariantList base{likeLiteral(key.callsign), key.date.toString(Qt::ISODate),
                            QString(QStringLiteral("*") + likeLiteral(key.locator) + QStringLiteral("*"))};
    QVariantList full = base;
    full << key.band << likeLiteral(key.mode);
    // The band matches when it lies within 0.0005 of the key's band.
    QSqlQuery q = log.exec(from + QStringLiteral(" AND abs(Band - ?) < 0.0005 AND jet_like(Mode, ?) ORDER BY QSONo LIMIT 1"),
                           full);
    if (q.next())
        return q.value(0).toLongLong();
    // The fallback binds only the three base values, matching the three placeholders of the shared
    // WHERE text.
    QSqlQuery again = log.exec(from + QStringLiteral(" ORDER BY QSONo LIMIT 1"), base);
    return again.next() ? again.value(0).toLongLong() : -1;
}

} // namespace qv
