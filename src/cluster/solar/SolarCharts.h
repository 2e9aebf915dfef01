#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace qv {

class Database;

// The charts of the solar window: averages of the WWV table's readings per
// year, month or day, chosen by the window's period boxes.

// Days of a month: 31, 30, or February's 28 (29 in a leap year when the year
// is given); 1 for a number that is no month.
int numberdays(int month, int year = 0);

// An average as the chart shows it: whole, a half going to the even neighbour
// (2.5 reads 2, 3.5 reads 4).
int roundHalfEven(double value);

enum class SolarChartKind { Sfi, AIndex, KIndex, All };
enum class SolarPeriod { Year, Month, Day };

// The period boxes as the operator left them (texts, compared without case).
struct SolarBoxes {
    QString lowYear, highYear, lowMonth, highMonth;
};

// What the toolbar refuses before any drawing: a missing year ("Enter Year
// YYYY") or a range the wrong way round ("Incorrect year range"). Empty when
// the boxes may be drawn.
QString solarYearsRefusal(const SolarBoxes& boxes);

// One drawn chart: a row per period, one column per reading (three for All).
struct SolarChart {
    QString title;
    SolarPeriod period = SolarPeriod::Year;
    QStringList rowLabels;
    QStringList columnLabels;
    // values[row][column]: the rounded average, 0 where the period has no row.
    std::vector<std::array<int, 3>> values;
    bool failed = false;   // the boxes or the database could not give a chart
    QString failure;       // why, for the error log
};

// The chart title when something goes wrong while drawing.
QString solarInputErrorTitle();

// The chart of one kind for the boxes: one grouped query over bound ISO dates.
// A box that holds no number, a month outside 1 to 12, more periods than a
// chart can show or a database error give a failed chart titled "Error in
// INPUT Data".
SolarChart solarChart(Database& db, SolarChartKind kind, const SolarBoxes& boxes);

// The chart control's kinds stepped by "Chart Type": 1 to 9, after 9 (or any
// number out of range) back to 1.
int nextSolarChartType(int type);
QString solarChartTypeName(int type);

} // namespace qv
