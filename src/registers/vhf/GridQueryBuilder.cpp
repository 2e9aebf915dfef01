/*
 * Writes the editable SQL text of the grid-square query frame from up to three field/value terms
 * on table Worked. Each term is written with its field's quote and either a leading comparison
 * sign or LIKE.
 */
#include "registers/vhf/GridQueryBuilder.h"

#include "convert/SameText.h"

namespace qv {

namespace {

QString term(const GridQueryTerm& t, int list)
{
    const QString quote = gridQueryQuote(t.field, list);
    QString op = QStringLiteral(" LIKE ");
    QString value = t.value;
    // A leading ">", "<" or "=" becomes the operator and is removed from the value; for example,
    // Callsign with ">G" gives "Callsign > 'G'".
    if (!value.isEmpty() && (value.at(0) == QLatin1Char('>') || value.at(0) == QLatin1Char('<') || value.at(0) == QLatin1Char('='))) {
        op = QLatin1Char(' ') + value.at(0) + QLatin1Char(' ');
        value = value.mid(1);
    }
    // Only single-quoted values get their quotes doubled; Date values between "#" and unquoted
    // Band values go in exactly as typed.
    if (quote == QLatin1String("'"))
        value.replace(QLatin1Char('\''), QStringLiteral("''"));
    return t.field + op + quote + value + quote;
}

} // namespace

QString gridQueryQuote(const QString& field, int list)
{
    if (sameText(field, "Date"))
        return QStringLiteral("#");
    if (sameText(field, "Band") || (list == 1 && sameText(field, "Confirmed")))
        return QString();
    return QStringLiteral("'");
}

QString buildGridQuery(const GridQueryTerm& t1, const GridQueryTerm& t2, const GridQueryTerm& t3,
                       const QString& joiner2, const QString& joiner3)
{
    if (t1.value.isEmpty())
        return QString();
    QString sql = QStringLiteral("Select * FROM Worked WHERE ") + term(t1, 1);
    // The third term is looked at only inside this branch, so a third value without a second is
    // dropped.
    if (!t2.value.isEmpty()) {
        sql += joiner2 + term(t2, 2);
        if (!t3.value.isEmpty())
            sql += joiner3 + term(t3, 3);
    }
    // The result is ordered by the first term's field.
    if (!t1.field.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + t1.field;
    return sql;
}

} // namespace qv
