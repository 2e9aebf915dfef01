#include "registers/charts/EntityChartData.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

#include <vector>

namespace qv {

EntityChartCounts countEntityQsos(Database& log, const QString& logTable, int code, const QStringList& bandList)
{
    std::vector<BandRange> ranges;
    for (const QString& entry : bandList) {
        const std::optional<double> mhz = ReadDecimal(entry);
        if (!mhz)
            throw QvError(13, QStringLiteral("Type mismatch"));
        ranges.push_back(GetBandRangeWide(*mhz));
    }
    EntityChartCounts counts;
    counts.perBand = QList<qint64>(bandList.size(), 0);
    // One pass over the entity's QSOs; each band list entry counts its range.
    QSqlQuery q = log.exec(QStringLiteral("SELECT Band FROM ") + Database::quoteIdentifier(logTable)
                               + QStringLiteral(" WHERE Code = ?"),
                           {code});
    while (q.next()) {
        ++counts.total;
        if (q.value(0).isNull())
            continue;
        const float band = float(q.value(0).toDouble());
        for (size_t i = 0; i < ranges.size(); ++i)
            if (band >= float(ranges[i].Low) && band <= float(ranges[i].High))
                ++counts.perBand[qsizetype(i)];
    }
    return counts;
}

QString entityChartTitle(const EntityChartCounts& counts, int code, const QString& country)
{
    if (counts.total == 0)
        return QStringLiteral("Individual Country Totals for ") + country + QStringLiteral(" [ DXCC Entity %1 ]  NONE FOUND ").arg(code);
    return QStringLiteral("%1 QSO with ").arg(counts.total) + country + QStringLiteral(" [ DXCC Entity %1 ] ").arg(code);
}

bool entityChartPlaceKept(double left, double top, double width, double height, double areaWidth, double areaHeight)
{
    return left >= 100 && top >= 300 && width >= 2000 && height >= 1000 && left + width <= areaWidth
        && top + height <= areaHeight;
}

} // namespace qv
