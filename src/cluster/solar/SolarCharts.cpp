/*
 * Turns the year and month boxes of the solar window into a chart of averaged WWV readings (SFI, A
 * index, K index) from the solar database. solarChart picks the period from the boxes: two
 * different years give one row per year, one year with two different months gives one row per
 * month, and a single month gives one row per day. It builds the row labels, averages every period
 * in one grouped query and rounds half to even. Input it cannot use returns a chart flagged
 * failed, with the input-error title and a reason. The chart-type helpers step through and name
 * the nine display styles.
 */
#include "cluster/solar/SolarCharts.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QLocale>
#include <QSqlQuery>

#include <cmath>

namespace qv {

namespace {

// More periods than this make no readable chart (a typed year 1 to 9999).
constexpr int kMostSolarPeriods = 400;

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A box as a whole number; nothing when it holds anything else.
bool boxNumber(const QString& text, int* value)
{
    // The value is written even on failure, as 0.
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

QString isoDay(int year, int month, int day)
{
    return QString::asprintf("%04d-%02d-%02d", year, month, day);
}

const char* readingTitle(SolarChartKind kind)
{
    switch (kind) {
    case SolarChartKind::AIndex:
        return "A Index";
    case SolarChartKind::KIndex:
        return "K Index";
    case SolarChartKind::Sfi:
    case SolarChartKind::All:
        break;
    }
    return "SFI";
}

// The box texts are used as typed. For example, an SFI chart by day for month 3 with year "2001"
// is titled "SFI Index for " plus the locale's long name for month 3, then ", 2001".
QString chartTitle(SolarChartKind kind, SolarPeriod period, const SolarBoxes& b, int lowMonth)
{
    const QString reading = QString::fromLatin1(readingTitle(kind));
    // The flux reads "SFI Index" by year and by day but plain "SFI" by month.
    const bool flux = kind == SolarChartKind::Sfi || kind == SolarChartKind::All;
    const QString indexed = flux ? QStringLiteral("SFI Index") : reading;
    switch (period) {
    case SolarPeriod::Year:
        return indexed + QStringLiteral(" for ") + b.lowYear + QStringLiteral(" - ") + b.highYear;
    case SolarPeriod::Month:
        return reading + QStringLiteral(" for ") + b.lowYear;
    case SolarPeriod::Day:
        break;
    }
    return indexed + QStringLiteral(" for ") + QLocale().monthName(lowMonth, QLocale::LongFormat) + QStringLiteral(", ")
        + b.lowYear;
}

SolarChart failedChart(const QString& why)
{
    SolarChart c;
    c.failed = true;
    c.failure = why;
    c.title = solarInputErrorTitle();
    return c;
}

} // namespace

// Years of 0 or less are never leap years, and a month outside 1..12 counts as 1 day.
int numberdays(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    case 2:
        return year > 0 && QDate::isLeapYear(year) ? 29 : 28;
    default:
        return 1;
    }
}

// Halves go to the even neighbour, e.g. 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3.
int roundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5)
        return int(whole) + 1;
    if (rest < 0.5)
        return int(whole);
    return std::fmod(whole, 2.0) == 0 ? int(whole) : int(whole) + 1;
}

// Blank boxes are checked first. A reversed range is refused only when both boxes are whole
// numbers; other text passes here and is refused later by solarChart.
QString solarYearsRefusal(const SolarBoxes& b)
{
    if (b.lowYear.trimmed().isEmpty() || b.highYear.trimmed().isEmpty())
        return QStringLiteral("Enter Year YYYY");
    int low = 0;
    int high = 0;
    if (boxNumber(b.lowYear, &low) && boxNumber(b.highYear, &high) && low > high)
        return QStringLiteral("Incorrect year range");
    return {};
}

QString solarInputErrorTitle()
{
    return QStringLiteral("Error in INPUT Data");
}

SolarChart solarChart(Database& db, SolarChartKind kind, const SolarBoxes& b)
{
    int lowYear = 0;
    int highYear = 0;
    if (!boxNumber(b.lowYear, &lowYear) || !boxNumber(b.highYear, &highYear) || lowYear < 1 || highYear > 9999)
        return failedChart(QStringLiteral("the years are no numbers from 1 to 9999"));

    SolarChart c;
    int lowMonth = 1;
    int first = 0;
    int last = 0;
    QString from;
    QString to;
    int keyLength = 4;
    // The boxes are compared as raw text without case, not as numbers, so "2001" and " 2001"
    // choose a by-year chart with a single row, 2001.
    if (!sameText(b.lowYear, b.highYear)) {
        c.period = SolarPeriod::Year;
        first = lowYear;
        last = highYear;
        from = isoDay(lowYear, 1, 1);
        to = isoDay(highYear, 12, 31);
    } else {
        int highMonth = 0;
        if (!boxNumber(b.lowMonth, &lowMonth) || lowMonth < 1 || lowMonth > 12)
            return failedChart(QStringLiteral("the low month is no month"));
        if (!sameText(b.lowMonth, b.highMonth)) {
            if (!boxNumber(b.highMonth, &highMonth) || highMonth < 1 || highMonth > 12)
                return failedChart(QStringLiteral("the high month is no month"));
            c.period = SolarPeriod::Month;
            first = lowMonth;
            last = highMonth;
            from = isoDay(lowYear, lowMonth, 1);
            // The range ends on the last day of the high month, e.g. February 2000 ends on
            // 2000-02-29.
            to = isoDay(lowYear, highMonth, numberdays(highMonth, lowYear));
            keyLength = 7;
        } else {
            c.period = SolarPeriod::Day;
            first = 1;
            last = numberdays(lowMonth, lowYear);
            from = isoDay(lowYear, lowMonth, 1);
            to = isoDay(lowYear, lowMonth, last);
            keyLength = 10;
        }
    }
    // Reversed months (5 to 3) are refused, and the cap keeps a by-year chart to at most 400 rows.
    if (last < first || last - first + 1 > kMostSolarPeriods)
        return failedChart(QStringLiteral("%1 to %2 is no period the chart can show").arg(first).arg(last));

    const int rows = last - first + 1;
    // Every period starts at zero, so a period with no rows in the database shows 0.
    c.values.assign(rows, {0, 0, 0});
    for (int v = first; v <= last; ++v) {
        switch (c.period) {
        case SolarPeriod::Year:
            c.rowLabels << QString::number(v);
            break;
        case SolarPeriod::Month:
            c.rowLabels << QLocale().monthName(v, QLocale::ShortFormat);
            break;
        case SolarPeriod::Day:
            c.rowLabels << QString::asprintf("%02d", v);
            break;
        }
    }
    if (kind == SolarChartKind::All)
        c.columnLabels = {QStringLiteral("SFI"), QStringLiteral("A Index"), QStringLiteral("K Index")};
    else
        c.columnLabels = {kind == SolarChartKind::Sfi && c.period == SolarPeriod::Month ? QStringLiteral("SFI")
                                                                                        : QString()};

    // Every period of the chart in one grouped query. A stored date is ISO
    // ("yyyy-MM-dd", with a time after it when one was typed), so the bounds
    // are plain text comparisons that the date index answers; "~" sorts after
    // any time of the last day.
    try {
        // The group key is the date's first 4, 7 or 10 characters (year, year-month or whole day).
        // For example, a month chart for 2001 months 3..5 asks for dates from "2001-03-01" to
        // "2001-05-31~" and gets keys like "2001-04", whose mid(5, 2) gives row 4.
        QSqlQuery q = db.exec(QStringLiteral("SELECT substr(DATE, 1, %1) AS period, AVG(SFI), AVG(AIndex), AVG(KIndex) "
                                             "FROM WWV WHERE DATE >= ? AND DATE <= ? GROUP BY period")
                                  .arg(keyLength),
                              {QVariant(from), QVariant(to + QLatin1Char('~'))});
        while (q.next()) {
            const QString key = q.value(0).toString();
            int v = 0;
            switch (c.period) {
            case SolarPeriod::Year:
                v = key.left(4).toInt();
                break;
            case SolarPeriod::Month:
                v = key.mid(5, 2).toInt();
                break;
            case SolarPeriod::Day:
                v = key.mid(8, 2).toInt();
                break;
            }
            // Keys that fall outside the chart's rows are skipped.
            if (v < first || v > last)
                continue;
            std::array<int, 3>& cell = c.values[v - first];
            for (int reading = 0; reading < 3; ++reading) {
                const QVariant avg = q.value(reading + 1);
                // An average with no readings (NULL) counts as 0.
                cell[reading] = avg.isNull() ? 0 : roundHalfEven(avg.toDouble());
            }
        }
    } catch (const QvError& e) {
        return failedChart(e.description());
    }

    // A single-reading chart keeps only its own reading, in column 0.
    if (kind == SolarChartKind::AIndex || kind == SolarChartKind::KIndex)
        for (std::array<int, 3>& cell : c.values)
            cell = {cell[kind == SolarChartKind::AIndex ? 1 : 2], 0, 0};

    // Only column 0 is summed, so an all-readings chart whose SFI is all zero also gets the
    // no-data title.
    qint64 sum = 0;
    for (const std::array<int, 3>& cell : c.values)
        sum += cell[0];
    if (sum == 0)
        c.title = kind == SolarChartKind::AIndex ? QStringLiteral("No Data Found in Solar Database")
                                                 : QStringLiteral("No Data Fouund in Solar Database");
    else
        c.title = chartTitle(kind, c.period, b, lowMonth);
    return c;
}

int nextSolarChartType(int type)
{
    // Types cycle 1 to 9 and back to 1; any value outside 1..8 also restarts at 1.
    return type >= 1 && type < 9 ? type + 1 : 1;
}

QString solarChartTypeName(int type)
{
    static const char* const names[] = {"2-D bar",  "3-D line", "2-D line",        "3-D area",       "2-D area",
                                        "3-D step", "2-D step", "3-D combination", "2-D combination"};
    // Types 1..9 index the names list; any other type gives an empty name.
    return type >= 1 && type <= 9 ? QString::fromLatin1(names[type - 1]) : QString();
}

} // namespace qv
