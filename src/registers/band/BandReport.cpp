/*
 * Builds band reports for DXCC entities and WAZ zones, with one row per entity or zone and one
 * column per entry of the operator's band list. Each cell is marked W, C or V, and the report
 * carries distinct totals overall and per band. bandReportColumns turns the band list into columns
 * with ADIF headers and MHz limits. The row functions create empty rows, and the fill functions
 * reset and mark them from a query whose mode condition comes from bandReportModes.
 */
#include "registers/band/BandReport.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace qv {

namespace {

// Returns the first column whose header matches the ADIF band name ignoring case. It returns -1
// for an empty name or no match, so slots off the list get no mark.
int columnOf(const std::vector<BandReportColumn>& columns, const QString& adifBand)
{
    if (adifBand.isEmpty())
        return -1;
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].header.compare(adifBand, Qt::CaseInsensitive) == 0)
            return int(c);
    return -1;
}

// Distinct keys worked, in all and per band column (columns without limits "?").
struct Totals {
    // Holds a reference to the columns, which must outlive it. A key enters the overall set on
    // every add. It enters a band's set only when that column has a positive low limit and the
    // band lies within its limits inclusive, compared in single precision.
    explicit Totals(const std::vector<BandReportColumn>& columns) : columns_(columns), perBand(columns.size()) {}
    void add(qint64 key, double band)
    {
        all.insert(key);
        const float f = float(band);
        for (size_t c = 0; c < columns_.size(); ++c)
            if (columns_[c].low > 0 && f >= float(columns_[c].low) && f <= float(columns_[c].high))
                perBand[c].insert(key);
    }
    const std::vector<BandReportColumn>& columns_;
    QSet<qint64> all;
    std::vector<QSet<qint64>> perBand;
};

} // namespace

std::vector<BandReportColumn> bandReportColumns(const QStringList& bandList)
{
    std::vector<BandReportColumn> out;
    for (const QString& entry : bandList) {
        BandReportColumn c;
        const double mhz = ReadDecimal(entry).value_or(LeadingNumber(CommaToDot(entry)));
        // An entry with no ADIF band gets the header ? and whatever limits that text yields.
        // Columns are made one per entry, in list order, with duplicates kept.
        c.header = GetADIFBand(mhz);
        if (c.header.isEmpty())
            c.header = QStringLiteral("?");
        const BandRange r = GetBandRangeFromText(c.header);
        c.low = r.Low;
        c.high = r.High;
        out.push_back(c);
    }
    return out;
}

QString bandReportQsl(const QString& qslIn)
{
    // Only the first word counts, uppercased: any V gives V, else any Y, B or D gives C, else
    // empty. So y gives C, and a blank field gives empty.
    const QString word = qslIn.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    if (word.contains(QLatin1Char('V')))
        return QStringLiteral("V");
    if (word.contains(QLatin1Char('Y')) || word.contains(QLatin1Char('B')) || word.contains(QLatin1Char('D')))
        return QStringLiteral("C");
    return {};
}

SqlCondition bandReportModes(const QStringList& pressedModes)
{
    SqlCondition c;
    // With no mode pressed, the condition still carries one placeholder, bound to *. Otherwise the
    // terms are joined by OR, with their binds in the pressed order. The text starts with AND, so
    // it is appended to a WHERE clause.
    if (pressedModes.isEmpty()) {
        c.text = QStringLiteral(" AND jet_like(Mode, ?)");
        c.binds << QStringLiteral("*");
        return c;
    }
    QStringList terms;
    for (const QString& m : pressedModes) {
        terms << QStringLiteral("jet_like(Mode, ?)");
        c.binds << m;
    }
    c.text = QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    return c;
}

std::vector<BandReportRow> dxccReportRows(Database& tpl, const QString& statusFilter, int bandColumns)
{
    std::vector<BandReportRow> rows;
    QSqlQuery q = tpl.exec(QStringLiteral("SELECT Code, Country, Prefix FROM DXCC WHERE jet_like(Status, ?) ORDER BY Country"),
                           {statusFilter});
    while (q.next()) {
        BandReportRow r;
        r.key = q.value(0).toString();
        r.name = q.value(1).toString();
        r.prefix = q.value(2).toString();
        r.marks.assign(size_t(bandColumns), QString());
        rows.push_back(std::move(r));
    }
    return rows;
}

void fillDxccBandReport(Database& log, const QString& logTable, const QString& statusFilter, const QDate& from,
                        const QDate& to, const SqlCondition& modes, const std::vector<BandReportColumn>& columns,
                        BandReport& report)
{
    // Maps numeric entity codes to row indexes, so a key that is not a number is never marked, and
    // a repeated code goes to its later row. Each row's worked flag and marks are reset first, so
    // a report can be refilled.
    QHash<qint64, size_t> rowOf;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        bool ok = false;
        const qint64 code = report.rows[i].key.toLongLong(&ok);
        if (ok)
            rowOf.insert(code, i);
        report.rows[i].worked = false;
        report.rows[i].marks.assign(columns.size(), QString());
    }
    // Dates are ISO text (a time may follow): the range runs from the first
    // day up to the day after the last.
    QVariantList binds{statusFilter, from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)};
    // The binds follow the placeholders: the status in the subquery, the two dates, then the mode
    // patterns appended last.
    binds += modes.binds;
    // The subquery reads DXCC from the tpl schema, so the template register must be attached to
    // the log connection under that name.
    QSqlQuery q = log.exec(QStringLiteral("SELECT Code, Band, QSLIn FROM ") + Database::quoteIdentifier(logTable)
                               + QStringLiteral(" WHERE Code IN (SELECT Code FROM tpl.DXCC WHERE jet_like(Status, ?))"
                                                " AND Code > 0 AND Date >= ? AND Date < ?")
                               + modes.text,
                           binds);
    Totals totals(columns);
    while (q.next()) {
        const qint64 code = qint64(q.value(0).toDouble());
        const double band = q.value(1).toDouble();
        // Every slot counts in the totals, even one whose code has no row in the report.
        totals.add(code, band);
        const auto it = rowOf.constFind(code);
        if (it == rowOf.constEnd())
            continue;
        BandReportRow& row = report.rows[*it];
        row.worked = true;
        const int c = columnOf(columns, GetADIFBand(band));
        if (c < 0)
            continue;
        QString& cell = row.marks[size_t(c)];
        const QString qsl = bandReportQsl(q.value(2).toString());
        // "V" outranks "C", which outranks "W", whatever the order of the QSOs.
        if (qsl == QLatin1String("V"))
            cell = qsl;
        else if (qsl == QLatin1String("C") && cell != QLatin1String("V"))
            cell = qsl;
        else if (cell.isEmpty())
            cell = QStringLiteral("W");
    }
    report.total = totals.all.size();
    report.bandTotals.assign(columns.size(), QString());
    // A column without limits shows ?; the others show their distinct count, zero included.
    for (size_t c = 0; c < columns.size(); ++c)
        report.bandTotals[c] = columns[c].low > 0 ? QString::number(totals.perBand[c].size()) : QStringLiteral("?");
}

std::vector<BandReportRow> wazReportRows(Database& waz, int bandColumns)
{
    std::vector<BandReportRow> rows;
    QSqlQuery q = waz.exec(QStringLiteral("SELECT Zone, Description FROM WAZ ORDER BY rowid"));
    while (q.next()) {
        BandReportRow r;
        r.key = q.value(0).toString();
        r.name = q.value(1).toString();
        r.marks.assign(size_t(bandColumns), QString());
        rows.push_back(std::move(r));
    }
    return rows;
}

void fillWazBandReport(Database& waz, const SqlCondition& modes, const std::vector<BandReportColumn>& columns,
                       BandReport& report)
{
    QHash<qint64, size_t> rowOf;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        bool ok = false;
        const qint64 zone = report.rows[i].key.toLongLong(&ok);
        // Unlike the DXCC fill, a repeated zone stays with its first row.
        if (ok && !rowOf.contains(zone))
            rowOf.insert(zone, i);
        report.rows[i].worked = false;
        report.rows[i].marks.assign(columns.size(), QString());
    }
    QSqlQuery q = waz.exec(QStringLiteral("SELECT Zone, Band, Confirmed, eConfirmed FROM WAZWorked WHERE Band > 0")
                               + modes.text + QStringLiteral(" ORDER BY Band"),
                           modes.binds);
    Totals totals(columns);
    while (q.next()) {
        const qint64 zone = qint64(q.value(0).toDouble());
        const double band = q.value(1).toDouble();
        totals.add(zone, band);
        const auto it = rowOf.constFind(zone);
        if (it == rowOf.constEnd())
            continue;
        BandReportRow& row = report.rows[*it];
        row.worked = true;
        const int c = columnOf(columns, GetADIFBand(band));
        if (c < 0)
            continue;
        QString& cell = row.marks[size_t(c)];
        // A later slot brings its own confirmation; "W" never replaces a mark.
        if (q.value(2).toInt() != 0)
            cell = QStringLiteral("C");
        // eConfirmed is checked after Confirmed, so a slot with both gives V.
        if (q.value(3).toInt() != 0)
            cell = QStringLiteral("V");
        if (cell.isEmpty())
            cell = QStringLiteral("W");
    }
    report.total = totals.all.size();
    report.bandTotals.assign(columns.size(), QString());
    // Band totals stay empty for columns without limits and for bands with no zone worked, where
    // the DXCC fill shows ? and 0.
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].low > 0 && !totals.perBand[c].isEmpty())
            report.bandTotals[c] = QString::number(totals.perBand[c].size());
}

QDate bandReportDate(const QString& text)
{
    const QString t = text.trimmed();
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    // Text that is not ISO is read as day, month and four-digit year, separated by slashes, dots,
    // dashes or spaces. No match, or an impossible day or month, gives an invalid date.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[/.\\- ]+(\\d{1,2})[/.\\- ]+(\\d{4})$"));
    const QRegularExpressionMatch m = dmy.match(t);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

QString bandReportDateText(const QDate& date)
{
    // Writes day/month/year, a form bandReportDate reads back through its day-month-year branch.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace qv
