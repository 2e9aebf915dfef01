#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Database;

// One QSO as the QSO charts count it.
struct ChartQso {
    QDate date;        // invalid when the log's Date is no date
    double band = 0;   // MHz; 0 when empty
    QString mode;
    QString qslIn;
    QString qslOut;
    qint64 count = 1;   // the QSOs of the log this row stands for
};

// The columns a chart counts by. The log is read in one grouped pass over
// them: a row per distinct value (per date for the months), with its count.
enum class ChartBasis { All, Date, Qsl, Band, Mode };

// What one chart shows: labelled rows with one count each, a title and a footnote.
struct ChartFigures {
    QString title;
    QString footnote;
    QStringList labels;
    QList<qint64> values;
};

// The year a chart is restricted to: the whole number of the year list's text
// when 1900 < year < 2100, else 0 (no restriction: "NONE", "1899", "20x5").
int chartYear(const QString& yearText);

// The QSOs of the log table (Date, Band, Mode, QSLIn, QSLOut), of one calendar
// year when year is not 0, grouped by the basis's columns (the others left
// empty). The table name is quoted; the dates are bound.
std::vector<ChartQso> readChartQsos(Database& db, const QString& logTable, int year,
                                    ChartBasis basis = ChartBasis::All);

// The five charts of the QSO charts window. yearText is the year list's text:
// the titles take their year form for any text but "" and "NONE".
ChartFigures monthChart(const std::vector<ChartQso>& qsos, const QString& yearText);
ChartFigures qslChart(const std::vector<ChartQso>& qsos, const QString& yearText);
ChartFigures fixedBandChart(const std::vector<ChartQso>& qsos, const QString& yearText);
// One row per band list entry ("," read as "."), counted by the bucket the
// entry names; an entry that names no bucket stays 0.
ChartFigures bandListChart(const std::vector<ChartQso>& qsos, const QStringList& bandList, const QString& yearText);
// One row per mode list entry; a QSO counts in every row whose entry, read as
// a pattern, matches its mode.
ChartFigures modeChart(const std::vector<ChartQso>& qsos, const QStringList& modeList, const QString& yearText);

} // namespace qv
