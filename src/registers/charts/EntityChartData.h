#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

class Database;

// The QSOs of the log with one DXCC entity, counted per band of the
// operator's band list (each entry over its band of the wide plan).
struct EntityChartCounts {
    qint64 total = 0;         // every QSO with the entity, also without a band
    QList<qint64> perBand;    // one per band list entry
};

// Raises QvError (13, "Type mismatch") for a band list entry that is no number.
EntityChartCounts countEntityQsos(Database& log, const QString& logTable, int code, const QStringList& bandList);

// The chart's title for the counts.
QString entityChartTitle(const EntityChartCounts& counts, int code, const QString& country);

// Whether a window's place may be kept: in its normal state, left at least
// 100 and top at least 300 twips, at least 2000 wide and 1000 high, and
// wholly inside the area it stands on (all in twips).
bool entityChartPlaceKept(double left, double top, double width, double height, double areaWidth,
                          double areaHeight);

} // namespace qv
