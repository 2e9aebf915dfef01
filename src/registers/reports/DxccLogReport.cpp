#include "registers/reports/DxccLogReport.h"

#include "entry/search/LogQuery.h"
#include "platform/db/Database.h"

namespace qv {

namespace {

// "(Band BETWEEN ? AND ? OR ...)" and "(jet_like(Mode, ?) OR ...)"; a list
// left empty adds nothing (every band), "*" for the modes.
void addBands(const QList<BandRange>& bands, QString& sql, QVariantList& binds)
{
    if (bands.isEmpty())
        return;
    QStringList terms;
    for (const BandRange& r : bands) {
        terms << QStringLiteral("Band BETWEEN ? AND ?");
        binds << r.Low << r.High;
    }
    sql += QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void addModes(const QStringList& modes, QString& sql, QVariantList& binds)
{
    QStringList terms;
    for (const QString& m : modes) {
        terms << QStringLiteral("jet_like(Mode, ?)");
        binds << m;
    }
    if (terms.isEmpty()) {
        terms << QStringLiteral("jet_like(Mode, ?)");
        binds << QStringLiteral("*");
    }
    sql += QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

QString dxccReportSortField(const QString& field)
{
    for (const char* f : {"Prefix", "Country", "Code"})
        if (field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(f);
    return QStringLiteral("Country");
}

ReportSql dxccEntityList(const QString& status, const QString& sortField)
{
    return {QStringLiteral("SELECT Prefix, Country, Code FROM DXCC WHERE jet_like(Status, ?) ORDER BY ")
                + dxccReportSortField(sortField),
            {status}};
}

std::optional<ReportSql> dxccLogReport(const QString& kind, const QString& status, const QString& sortField,
                                       const QString& logTable, const QDate& from, const QDate& to,
                                       const QList<BandRange>& bands, const QStringList& modes)
{
    const bool worked = kind == QLatin1String("Worked");
    const bool confirmed = kind == QLatin1String("Confirmed");
    const bool notWorked = kind == QLatin1String("Not Worked");
    if (!worked && !confirmed && !notWorked)
        return std::nullopt;
    ReportSql r;
    // A QSO without an entity code never makes NOT IN empty.
    QString inner = QStringLiteral("SELECT DISTINCT Code FROM log.") + Database::quoteIdentifier(logTable)
        + QStringLiteral(" WHERE Code IS NOT NULL AND Date >= ? AND Date < ?");
    r.binds << from.toString(Qt::ISODate) << to.addDays(1).toString(Qt::ISODate);
    if (confirmed)
        inner += QStringLiteral(" AND QSLIn <> ''");
    addBands(bands, inner, r.binds);
    addModes(modes, inner, r.binds);
    r.sql = QStringLiteral("SELECT Prefix, Country, Code FROM DXCC WHERE Code ") + (notWorked ? QStringLiteral("NOT IN (") : QStringLiteral("IN ("))
        + inner + QStringLiteral(") AND jet_like(Status, ?) ORDER BY ") + dxccReportSortField(sortField);
    r.binds << status;
    return r;
}

ReportSql dxccReportQsos(qlonglong code, const QList<BandRange>& bands, const QStringList& modes, bool anyBand)
{
    ReportSql r;
    r.sql = selectFromLog() + QStringLiteral(" WHERE Code = ?");
    r.binds << code;
    if (!anyBand)
        addBands(bands, r.sql, r.binds);
    addModes(modes, r.sql, r.binds);
    r.sql += anyBand || bands.isEmpty() ? QStringLiteral(" ORDER BY Callsign") : QStringLiteral(" ORDER BY Callsign, Band");
    return r;
}

} // namespace qv
