/*
 * Holds the filter state of the county grid and turns it into the query, the result line and the
 * values of edited cells. A state pick, the All button and each query move the mode between the
 * filters 1 to 4, 0 and 9. Mode 9 also sets the state code to the "*" wildcard before the query.
 * mainSql reads the mode and the state code, resultText reads the mode and the state name, and
 * cell trims, cuts and converts typed text for each column.
 */
#include "awards/registers/CountyRegister.h"

#include "awards/AwardUpdate.h"
#include "platform/db/Database.h"

#include <QDate>

namespace qv {

QStringList countyGridColumns()
{
    // These columns follow rowid, in this order, in the SELECT of mainSql.
    return {QStringLiteral("Stab"), QStringLiteral("County"), QStringLiteral("Callsign"), QStringLiteral("Date"),
            QStringLiteral("Band"), QStringLiteral("Mode"), QStringLiteral("Confirmed")};
}

void CountyRegisterLogic::pickState(const QString& code, const QString& name, bool loaded)
{
    stateName = name;
    stateCode = code;
    sort = QStringLiteral("Stab, County");
    // Once the window has loaded, a pick keeps the current mode.
    if (!loaded)
        mode = 9;
}

void CountyRegisterLogic::afterStatePick()
{
    // Mode 9 therefore lasts for one query after a state pick and then becomes 0.
    if (mode == 9)
        mode = 0;
}

void CountyRegisterLogic::afterAllButton()
{
    // From any filter, or from mode 9, a press goes to mode 0 with the state name set to "*". From
    // mode 0 it goes to 9; for example, mode 2 goes to 0, then to 9, then to 0.
    if (mode != 0) {
        stateName = QStringLiteral("*");
        mode = 0;
    } else {
        mode = 9;
    }
}

void CountyRegisterLogic::beforeQuery()
{
    // The code stays "*" after the query until a state is picked again.
    if (mode == 9)
        stateCode = QStringLiteral("*");
}

GridSql CountyRegisterLogic::mainSql() const
{
    GridSql s;
    QString where = QStringLiteral(" WHERE jet_like(Stab, ?)");
    // The "*" wildcard is bound as it is, so jet_like matches every state; any other code is
    // escaped by likeLiteral and matches only that state.
    s.binds << (stateCode == QLatin1String("*") ? stateCode : likeLiteral(stateCode));
    switch (mode) {
    // Modes 1 to 3 need a callsign that is not empty, which also leaves out NULL; mode 4 takes
    // only a NULL callsign. Modes 0 and 9 add no filter.
    case 1: where += QStringLiteral(" AND Callsign <> ''"); break;
    case 2: where += QStringLiteral(" AND Callsign <> '' AND Confirmed <> 0"); break;
    case 3: where += QStringLiteral(" AND Callsign <> '' AND (Confirmed = 0 OR Confirmed IS NULL)"); break;
    case 4: where += QStringLiteral(" AND Callsign IS NULL"); break;
    default: break;
    }
    QStringList cols;
    for (const QString& c : countyGridColumns())
        cols << Database::quoteIdentifier(c);
    s.text = QStringLiteral("SELECT rowid, ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM Counties") + where
        + QStringLiteral(" ORDER BY ") + orderBy(sort);
    return s;
}

QString CountyRegisterLogic::resultText() const
{
    switch (mode) {
    case 0: return QStringLiteral("All States/Counties:-  ");
    case 9: return QStringLiteral("All Counties from all States -  ");
    case 1: return QStringLiteral("Counties Worked from ") + stateName + QStringLiteral(":- ");
    case 2: return QStringLiteral("Counties Confirmed from ") + stateName + QStringLiteral(":- ");
    case 3: return QStringLiteral("Counties Worked/Not Confirmed from ") + stateName + QStringLiteral(":-  ");
    case 4: return QStringLiteral("Counties Wanted from ") + stateName + QStringLiteral(":-  ");
    // An unknown mode gives empty text, so countLine then shows the count alone.
    default: return QString();
    }
}

QString CountyRegisterLogic::countLine(int count) const
{
    return resultText() + QString::number(count);
}

QVariant CountyRegisterLogic::cell(const QString& field, const QString& text, const QVariant& old) const
{
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    const QString t = text.trimmed();
    // A county row keeps its state and its name.
    if (is("Stab"))
        return t.isEmpty() ? old : QVariant(t.toUpper().left(2));
    if (is("County"))
        return t.isEmpty() ? old : QVariant(t.left(30));
    if (is("Date")) {
        const QDate d = typedRegisterDate(t);
        // A date that does not parse empties the cell rather than keeping the old date.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    if (is("Confirmed"))
        return registerYes(t);
    if (t.isEmpty())
        return QVariant();
    if (is("Callsign"))
        return t.left(15);
    if (is("Band")) {
        const QString b = t.left(6);
        bool ok = false;
        // A decimal comma is accepted: "14,07" becomes 14.07.
        const double v = QString(b).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Not a number: the field refuses it, and the grid says so.
        return ok ? QVariant(v) : QVariant(b);
    }
    if (is("Mode"))
        return t.left(6);
    return t;
}

bool CountyRegisterLogic::sortBy(const QString& field)
{
    // The column's stored spelling is used, with County as the second sort key; an unknown field
    // returns false and leaves the sort as it was.
    for (const QString& c : columns)
        if (c.compare(field, Qt::CaseInsensitive) == 0) {
            sort = c + QStringLiteral(", County");
            return true;
        }
    return false;
}

QVector<GridSql> CountyRegisterLogic::findCriteria(const QMap<QString, QString>& row) const
{
    const QString call = row.value(QStringLiteral("Callsign")).trimmed();
    const QDate date = typedRegisterDate(row.value(QStringLiteral("Date")));
    // Without a callsign and a valid date, no search is offered.
    if (call.isEmpty() || !date.isValid())
        return {};
    // The log row must have the same call and day, and its Remarks must contain the county name:
    // "*Name*", with the name escaped.
    return {GridSql{QStringLiteral("jet_like(Callsign, ?) AND date(Date) = ? AND jet_like(Remarks, ?)"),
                    {likeLiteral(call), date.toString(QStringLiteral("yyyy-MM-dd")),
                     QString(QLatin1Char('*') + likeLiteral(row.value(QStringLiteral("County"))) + QLatin1Char('*'))}}};
}

} // namespace qv
