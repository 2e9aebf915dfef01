/*
 * Finds the lowest QSONo at or above firstQsoNo among QSOs whose callsign matches the pattern,
 * using one query with bound values. The log database is opened read-only for the call. When a
 * band is given, the search is narrowed to that band's limits and the mode.
 */
#include "entry/DupeSearch.h"

#include "convert/BandPlans.h"
#include "platform/db/Database.h"

namespace qv {

double DupeSearchQSONo(const QString& databasePath, const QString& logTable, const QString& callsign,
                       double firstQsoNo, double bandMHz, const QString& mode)
{
    const DatabasePtr db = Database::open(databasePath, Database::Mode::ReadOnly);
    // The table name comes from the settings: checked against the database and quoted.
    const QString table = Database::quoteIdentifier(db->tableName(logTable));
    QString sql = QStringLiteral("SELECT QSONo FROM %1 WHERE jet_like(Callsign, ?)").arg(table);
    QVariantList binds{callsign};
    // A band of 0 or less leaves band and mode out entirely. For example, 14.074 goes to the band
    // plans as "14.074", and its Low..High range bounds the Band column.
    if (bandMHz > 0) {
        const BandRange range = GetBandRangeFromText(QString::number(bandMHz, 'g', 10));
        sql += QStringLiteral(" AND jet_like(Mode, ?) AND Band BETWEEN ? AND ?");
        binds << mode << range.Low << range.High;
    }
    sql += QStringLiteral(" AND QSONo >= ? ORDER BY QSONo LIMIT 1");
    binds << firstQsoNo;
    const QVariant found = db->scalar(sql, binds);
    return found.isValid() ? found.toDouble() : 0.0;
}

} // namespace qv
