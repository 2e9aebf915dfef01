/*
 * Turns the query builder's three field and criterion boxes into Jet-dialect SELECT text.
 * buildSearchQuery first reads each Date criterion through the caller's readDate and rewrites it
 * as yyyy-MM-dd. It then picks a comparison for each Date box from its neighbours, asks
 * GenerateSQL for every condition, and joins the non-empty ones as AND groups with parenthesised
 * OR runs. readOperatorDate is the usual readDate: it tries the operator's format and falls back
 * to ISO text.
 */
#include "mainwindow/SearchQuery.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/VbDateFormat.h"

#include <QLocale>
#include <QRegularExpression>

namespace qv {

namespace {

bool isField(const QString& field, const char* name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString quoted(QString text)
{
    // Doubling each apostrophe keeps a criterion such as O'BRIEN inside one literal: 'O''BRIEN'.
    return text.replace(QLatin1Char('\''), QStringLiteral("''"));
}

} // namespace

QString GenerateSQL(const QString& fieldName, QString& criteria, const QString&, int, int, int dateOp)
{
    // An empty condition is dropped later by buildSearchQuery, so an empty box adds nothing to the
    // WHERE clause.
    if (criteria.isEmpty())
        return {};
    if (isField(fieldName, "Date")) {
        switch (dateOp) {
        // The criterion goes between # marks as given; buildSearchQuery has already rewritten it
        // as yyyy-MM-dd.
        case 1: return fieldName + QStringLiteral("=#") + criteria + QLatin1Char('#');
        case 2: return fieldName + QStringLiteral(">=#") + criteria + QLatin1Char('#');
        case 3: return fieldName + QStringLiteral("<=#") + criteria + QLatin1Char('#');
        default: return {};
        }
    }
    if (isField(fieldName, "Callsign"))
        return fieldName + QStringLiteral(" LIKE '") + quoted(criteria) + QStringLiteral("*'");
    if (isField(fieldName, "Band")) {
        // For example, "14.2" is read as 14.2 and replaced by the limits of the band that holds
        // it. Text that is not a number gives no condition at all.
        const std::optional<double> mhz = ReadDecimal(criteria.trimmed());
        if (!mhz)
            return {};
        const BandRange r = GetBandRangeWide(*mhz);
        return QStringLiteral("(BAND >=") + PointDecimal(r.Low) + QStringLiteral(" AND BAND <=") + PointDecimal(r.High)
               + QLatin1Char(')');
    }
    if (isField(fieldName, "Code")) {
        bool ok = false;
        // "  42" trims and parses to 42, giving Code=42; "4A" fails to parse and becomes
        // Code='4A'.
        const qlonglong n = criteria.trimmed().toLongLong(&ok);
        if (ok)
            return fieldName + QLatin1Char('=') + QString::number(n);
        return fieldName + QStringLiteral("='") + quoted(criteria) + QLatin1Char('\'');
    }
    return fieldName + QStringLiteral(" LIKE '") + quoted(criteria) + QLatin1Char('\'');
}

QDate readOperatorDate(const QString& text, const QString& vbFormat)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate d;
    if (vbFormat.trimmed().isEmpty()) {
        d = QLocale::system().toDate(t, QLocale::ShortFormat);
        // A year the locale reads as before 1930 is moved on a century, so 1925 becomes 2025.
        if (d.isValid() && d.year() < 1930)
            d = d.addYears(100);
    } else {
        d = QDate::fromString(t, VbDateFormatToQt(vbFormat));
    }
    // ISO text is tried last, whichever format was given, so yyyy-MM-dd input is accepted in every
    // case.
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    return d;
}

BuiltQuery buildSearchQuery(const QString& table, const QueryChoice& ch,
                            const std::function<QDate(const QString&)>& readDate)
{
    BuiltQuery out;
    std::array<bool, 3> isDate{};
    std::array<QString, 3> iso;
    for (int i = 0; i < 3; ++i) {
        if (!isField(ch.field[size_t(i)], "Date") || ch.criterion[size_t(i)].isEmpty())
            continue;
        const QDate d = readDate(ch.criterion[size_t(i)]);
        // One unreadable Date stops the whole build: sql stays empty, so ok() is false and the
        // caller can show badDate.
        if (!d.isValid()) {
            // A date that does not exist is told; nothing runs.
            out.badDate = ch.criterion[size_t(i)];
            return out;
        }
        isDate[size_t(i)] = true;
        iso[size_t(i)] = d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Neighbouring Date boxes form a range. Dates in boxes 1 and 2 give op 2 (>=) and 3 (<=). A
    // Date only in box 2 gives op 1 (=). Dates in all three give 2, 2, 3, because box 3 overrides
    // box 2's <=.
    std::array<int, 3> op{};
    if (isDate[0])
        op[0] = isDate[1] ? 2 : 1;
    if (isDate[1]) {
        op[1] = 1;
        if (isDate[0])
            op[1] = 3;
        if (isDate[2])
            op[1] = 2;
    }
    if (isDate[2])
        op[2] = isDate[1] ? 3 : 1;

    std::array<QString, 3> c;
    for (int i = 0; i < 3; ++i) {
        QString crit = isDate[size_t(i)] ? iso[size_t(i)] : ch.criterion[size_t(i)];
        c[size_t(i)] = GenerateSQL(ch.field[size_t(i)], crit, QString(), i + 1, 0, op[size_t(i)]);
    }
    // The conditions present, each with the connector before it; OR groups are
    // parenthesised, the groups joined by AND.
    const std::array<QString, 3> connector{QString(), ch.andOr2.toUpper(), ch.andOr3.toUpper()};
    QList<QStringList> groups;
    for (int i = 0; i < 3; ++i) {
        if (c[size_t(i)].isEmpty())
            continue;
        // The connector is the one written before box i, even when the box before it was empty.
        // With c1 and c3 present and andOr3 OR, the result is "(c1 OR c3)".
        if (groups.isEmpty() || connector[size_t(i)] != QLatin1String("OR"))
            groups.append(QStringList{c[size_t(i)]});
        else
            groups.last().append(c[size_t(i)]);
    }
    if (groups.isEmpty())
        return out;
    QStringList parts;
    for (const QStringList& g : groups)
        parts << (g.size() > 1 ? QLatin1Char('(') + g.join(QStringLiteral(" OR ")) + QLatin1Char(')') : g.first());
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A table name that is not a plain identifier is bracketed, e.g. My Log becomes [My Log].
    const QString from = plain.match(table).hasMatch() ? table : QLatin1Char('[') + table + QLatin1Char(']');
    out.sql = QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    // The direction is appended exactly as the caller gives it, and only when an order field is
    // set.
    if (!ch.orderBy.trimmed().isEmpty())
        out.sql += QStringLiteral(" ORDER BY ") + ch.orderBy.trimmed() + QLatin1Char(' ') + ch.direction;
    return out;
}

} // namespace qv
