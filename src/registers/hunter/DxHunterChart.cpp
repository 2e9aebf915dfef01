/*
 * Counts one callsign pattern's QSOs into a grid of three mode classes by eleven bands.
 * dxHunterChart reads each row's Band and Mode, turns the band value into a band name with
 * GetADIFBand and the mode into a class with dxHunterClass, then bumps the matching cell and the
 * total. The static band and class lists fix the grid's column and row order, which the window's
 * drawing follows.
 */
#include "registers/hunter/DxHunterChart.h"

#include "convert/BandPlans.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace qv {

const QStringList& DxHunterChart::bands()
{
    static const QStringList b{"160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m"};
    return b;
}

const QStringList& DxHunterChart::classes()
{
    static const QStringList c{"CW", "SSB", "DATA"};
    return c;
}

QString DxHunterChart::status() const
{
    // Any QSO with a blank band replaces the count in the status cell, even when other QSOs were
    // counted.
    return badBand ? QStringLiteral("Err. Freq.") : QStringLiteral("QSOs: %1").arg(total);
}

int dxHunterClass(const QString& mode)
{
    if (mode == QLatin1String("CW") || mode == QLatin1String("A1A"))
        return 0;
    if (mode == QLatin1String("SSB") || mode == QLatin1String("A3E"))
        return 1;
    return 2;
}

DxHunterChart dxHunterChart(Database& log, const QString& logTable, const QString& callsign)
{
    DxHunterChart chart;
    QSqlQuery q = log.exec(QStringLiteral("SELECT Band, Mode FROM ") + Database::quoteIdentifier(logTable)
                               + QStringLiteral(" WHERE jet_like(Callsign, ?) ORDER BY Band, Mode"),
                           {callsign});
    while (q.next()) {
        // A row with no Band keeps "X", which is in no column, so it sets badBand and is then
        // skipped.
        QString band = QStringLiteral("X");
        if (q.value(0).isNull() || q.value(0).toString().trimmed().isEmpty())
            chart.badBand = true;
        else
            band = GetADIFBand(q.value(0).toDouble());
        // A band outside the list, such as 2 m, gives -1 and is left out of both the cells and the
        // total.
        const int column = int(DxHunterChart::bands().indexOf(band));
        if (column < 0)
            continue;
        ++chart.total;
        ++chart.counts[size_t(dxHunterClass(q.value(1).toString()))][size_t(column)];
    }
    return chart;
}

} // namespace qv
