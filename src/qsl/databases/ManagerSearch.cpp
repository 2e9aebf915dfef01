/*
 * Builds the SQL text of the manager search builder from up to three field and value rows, and
 * gives the hint shown under a field. Each row becomes its field name followed by a condition
 * whose form depends on the field: a date comparison, an equality or a LIKE pattern.
 */
#include "qsl/databases/ManagerSearch.h"

#include <QRegularExpression>

namespace qv {

namespace {

bool is(const QString& field, const char* name)
{
    return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Every quote character of the value is doubled, so O'Neil becomes O''Neil inside single quotes.
QString doubled(QString v, QChar quote)
{
    return v.replace(quote, QString(2, quote));
}

QString condition(const ManagerSearchRow& row)
{
    const QString& v = row.value;
    // UPDATED finds entries updated after the typed date, not on it: a value v gives " >
    // datevalue('v')".
    if (is(row.field, "UPDATED"))
        return QStringLiteral(" > datevalue('") + doubled(v, QLatin1Char('\'')) + QStringLiteral("')");
    if (is(row.field, "NUMBER") || is(row.field, "G_DIR") || is(row.field, "G_BUR")) {
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d+)?\\s*$"));
        static const QRegularExpression word(QStringLiteral("^\\s*(true|false|yes|no)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
        // A number or a truth word goes in bare and trimmed; anything else is quoted, so "abc"
        // gives " = 'abc'".
        if (number.match(v).hasMatch() || word.match(v).hasMatch())
            return QStringLiteral(" = ") + v.trimmed();
        return QStringLiteral(" = '") + doubled(v, QLatin1Char('\'')) + QLatin1Char('\'');
    }
    // Every other field is a LIKE pattern in double quotes, so "W1*" gives LIKE "W1*".
    return QStringLiteral(" LIKE \"") + doubled(v, QLatin1Char('"')) + QLatin1Char('"');
}

} // namespace

QString generateManagerSql(const std::array<ManagerSearchRow, 3>& rows)
{
    if (rows[0].value.isEmpty())
        return {};
    QString sql = QStringLiteral("Select * FROM Manager WHERE ") + rows[0].field + condition(rows[0]);
    if (!rows[1].value.isEmpty()) {
        sql += (rows[1].orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + rows[1].field + condition(rows[1]);
        // Row 3 is joined only when row 2 has a value, so a value typed in row 3 alone is ignored.
        if (!rows[2].value.isEmpty())
            sql += (rows[2].orJoin ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + rows[2].field
                + condition(rows[2]);
    }
    // Results are sorted by row 1's field whenever one is chosen.
    if (!rows[0].field.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + rows[0].field;
    return sql;
}

QString managerSearchHint(const QString& field)
{
    // Fields are compared without regard to case; a field with no hint gives an empty text.
    if (is(field, "UPDATED"))
        return QStringLiteral("12/12/90");
    if (is(field, "DX") || is(field, "Manager"))
        return QStringLiteral("Callsign*");
    if (is(field, "Address"))
        return QStringLiteral("*xxx*");
    if (is(field, "G_DIR") || is(field, "G_BUR"))
        return QStringLiteral("Yes/No");
    return {};
}

} // namespace qv
