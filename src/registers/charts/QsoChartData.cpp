#include "registers/charts/QsoChartData.h"

#include "convert/LikePattern.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace qv {

namespace {

bool hasYearForm(const QString& yearText)
{
    return !yearText.isEmpty() && yearText.compare(QLatin1String("NONE"), Qt::CaseInsensitive) != 0;
}

QString titleFor(const QString& yearText, const QString& withYear, const QString& allTime)
{
    return hasYearForm(yearText) ? withYear + yearText : allTime;
}

ChartFigures zeroRows(const QStringList& labels)
{
    ChartFigures f;
    f.labels = labels;
    f.values = QList<qint64>(labels.size(), 0);
    return f;
}

struct Bucket {
    const char* name;
    double low;
    double high;
};

// The fixed band plan of the "Band Use (ALL)" chart, first match wins.
const Bucket kFixedBands[] = {
    {"1.8", 1, 2},     {"3.5", 3, 4},    {"5", 5, 6},     {"7", 7, 8},       {"10", 10, 11},
    {"14", 14, 15},    {"18", 18, 19},   {"21", 21, 21.5}, {"24", 24, 25},   {"28", 28, 30},
    {"50", 50, 54},    {"70", 70, 75},   {"144", 140, 150}, {"432", 430, 450}, {">1296", 1200, 1e300},
};

// The buckets the operator's band list is counted by.
const Bucket kListBuckets[] = {
    {".136", 0.1, 0.2}, {".475", 0.4, 0.6},  {"1.8", 1, 2},      {"3.5", 3, 4},     {"5", 5, 6},
    {"7", 7, 8},        {"10", 10, 11},      {"14", 14, 15},     {"18", 18, 19},    {"21", 21, 21.5},
    {"24", 24, 25},     {"28", 28, 30},      {"40", 40, 45},     {"50", 50, 54},    {"60", 54.00001, 69.9},
    {"70", 70, 75},     {"144", 140, 150},   {"220", 220, 225},  {"432", 430, 450}, {"1296", 1200, 1e300},
};

template <size_t N>
int bucketOf(const Bucket (&plan)[N], double mhz)
{
    // The log keeps bands in single precision: 21.5 reads back as 21.5 but
    // 1.8 as 1.7999999523; compare in that precision too.
    const float f = float(mhz);
    for (size_t i = 0; i < N; ++i)
        if (f >= float(plan[i].low) && (plan[i].high > 1e299 || f <= float(plan[i].high)))
            return int(i);
    return -1;
}

// Card marks: the text begins with B, D or Y.
bool cardMark(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t.startsWith(QLatin1Char('B')) || t.startsWith(QLatin1Char('D')) || t.startsWith(QLatin1Char('Y'));
}

} // namespace

int chartYear(const QString& yearText)
{
    bool ok = false;
    const int y = yearText.trimmed().toInt(&ok);
    return ok && y > 1900 && y < 2100 ? y : 0;
}

std::vector<ChartQso> readChartQsos(Database& db, const QString& logTable, int year, ChartBasis basis)
{
    const bool date = basis == ChartBasis::All || basis == ChartBasis::Date;
    const bool band = basis == ChartBasis::All || basis == ChartBasis::Band;
    const bool mode = basis == ChartBasis::All || basis == ChartBasis::Mode;
    const bool qsl = basis == ChartBasis::All || basis == ChartBasis::Qsl;
    // Only the basis's columns are read and grouped by: every further key
    // makes the grouping's sort dearer.
    QStringList columns;
    const auto column = [&columns](bool wanted, const char* expression) {
        if (!wanted)
            return -1;
        columns << QLatin1String(expression);
        return int(columns.size()) - 1;
    };
    // Dates are kept as ISO text (a time may follow): a day is its first ten characters.
    const int dateAt = column(date, "substr(Date, 1, 10)");
    const int bandAt = column(band, "Band");
    const int modeAt = column(mode, "Mode");
    const int qslInAt = column(qsl, "QSLIn");
    const int qslOutAt = column(qsl, "QSLOut");
    QStringList positions;
    for (int i = 1; i <= columns.size(); ++i)
        positions << QString::number(i);
    const int countAt = int(columns.size());
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(", COUNT(*) FROM ")
                  + Database::quoteIdentifier(logTable);
    QVariantList binds;
    if (year != 0) {
        // The year is the range from its first day up to the next year's.
        sql += QStringLiteral(" WHERE Date >= ? AND Date < ?");
        binds << QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'))
              << QStringLiteral("%1-01-01").arg(year + 1, 4, 10, QLatin1Char('0'));
    }
    sql += QStringLiteral(" GROUP BY ") + positions.join(QStringLiteral(", "));
    QSqlQuery q = db.exec(sql, binds);
    std::vector<ChartQso> out;
    while (q.next()) {
        ChartQso r;
        if (dateAt >= 0)
            r.date = QDate::fromString(q.value(dateAt).toString(), Qt::ISODate);
        if (bandAt >= 0)
            r.band = q.value(bandAt).toDouble();
        if (modeAt >= 0)
            r.mode = q.value(modeAt).toString();
        if (qslInAt >= 0) {
            r.qslIn = q.value(qslInAt).toString();
            r.qslOut = q.value(qslOutAt).toString();
        }
        r.count = q.value(countAt).toLongLong();
        out.push_back(std::move(r));
    }
    return out;
}

ChartFigures monthChart(const std::vector<ChartQso>& qsos, const QString& yearText)
{
    ChartFigures f = zeroRows({QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
                               QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
                               QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")});
    f.title = titleFor(yearText, QStringLiteral("QSO's per MONTH in YEAR "), QStringLiteral("QSO's per MONTH - ALL TIME"));
    for (const ChartQso& q : qsos)
        if (q.date.isValid())
            f.values[q.date.month() - 1] += q.count;
    return f;
}

ChartFigures qslChart(const std::vector<ChartQso>& qsos, const QString& yearText)
{
    qint64 in = 0, out = 0, lotw = 0;
    for (const ChartQso& q : qsos) {
        if (cardMark(q.qslIn))
            in += q.count;
        if (cardMark(q.qslOut))
            out += q.count;
        if (q.qslIn.contains(QLatin1Char('V'), Qt::CaseInsensitive))
            lotw += q.count;
    }
    ChartFigures f;
    f.title = titleFor(yearText, QStringLiteral("QSL OUT / QSL IN CHART in YEAR "),
                       QStringLiteral("QSL OUT / QSL IN CHART ALL TIME"));
    f.labels = {QStringLiteral("QSL OUT: %1").arg(out), QStringLiteral("QSL IN: %1").arg(in),
                QStringLiteral("Verified (LoTW): %1").arg(lotw)};
    f.values = {out, in, lotw};
    if (out > 0) {
        const qint64 percent = in * 100 / out;
        if (percent > 0)
            f.footnote = QStringLiteral("Percentage QSL return Rate : %1 %").arg(percent);
    }
    return f;
}

ChartFigures fixedBandChart(const std::vector<ChartQso>& qsos, const QString& yearText)
{
    QStringList labels;
    for (const Bucket& b : kFixedBands)
        labels << QString::fromLatin1(b.name);
    ChartFigures f = zeroRows(labels);
    f.title = titleFor(yearText, QStringLiteral("BAND USE in YEAR "), QStringLiteral("BAND USE ALL TIME"));
    for (const ChartQso& q : qsos) {
        const int i = bucketOf(kFixedBands, q.band);
        if (i >= 0)
            f.values[i] += q.count;
    }
    return f;
}

ChartFigures bandListChart(const std::vector<ChartQso>& qsos, const QStringList& bandList, const QString& yearText)
{
    qint64 counts[std::size(kListBuckets)] = {};
    for (const ChartQso& q : qsos) {
        const int i = bucketOf(kListBuckets, q.band);
        if (i >= 0)
            counts[i] += q.count;
    }
    QStringList labels;
    for (const QString& entry : bandList)
        labels << QString(entry).replace(QLatin1Char(','), QLatin1Char('.'));
    ChartFigures f = zeroRows(labels);
    f.title = titleFor(yearText, QStringLiteral("MY SELECTED BAND USE in YEAR "),
                       QStringLiteral("MY SELECTED BAND USE ALL TIME"));
    for (int row = 0; row < labels.size(); ++row)
        for (size_t b = 0; b < std::size(kListBuckets); ++b)
            if (labels[row].compare(QLatin1String(kListBuckets[b].name), Qt::CaseInsensitive) == 0)
                f.values[row] = counts[b];
    return f;
}

ChartFigures modeChart(const std::vector<ChartQso>& qsos, const QStringList& modeList, const QString& yearText)
{
    ChartFigures f = zeroRows(modeList);
    f.title = titleFor(yearText, QStringLiteral("MODE USE in YEAR "), QStringLiteral("MODE USE ALL TIME"));
    // Count each distinct mode once, then match the patterns against the few
    // distinct modes rather than against every QSO.
    QHash<QString, qint64> byMode;
    for (const ChartQso& q : qsos)
        byMode[q.mode] += q.count;
    for (auto it = byMode.cbegin(); it != byMode.cend(); ++it)
        for (int row = 0; row < modeList.size(); ++row)
            if (MatchesLikePattern(it.key(), modeList[row]))
                f.values[row] += it.value();
    return f;
}

} // namespace qv
