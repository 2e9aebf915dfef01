/*
 * Builds the WHERE text and bound values for the grid-square register's table Worked from the
 * band, mode, propagation, status and field choices. It also keeps the sort columns and writes the
 * status line. GridBandClause gives the band condition, bandModeProp adds mode and propagation,
 * and conditions adds the field prefix and status; the row, locator and count queries all reuse
 * conditions. Values are appended to binds in the order their "?" appear, so the order of the
 * steps inside each builder must follow the text order.
 */
#include "registers/vhf/GridSquareFilter.h"

#include "awards/AwardUpdate.h"
#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "convert/SameText.h"

namespace qv {

// "ALL VHF" means above 30 and a blank choice means any band above 0; any other text is looked up
// with GetBandRangeFromText and becomes BETWEEN its Low and High.
GridBandClause GridBandClause::forChoice(const QString& text)
{
    if (sameText(text, "ALL HF"))
        return hfOnly();
    if (sameText(text, "ALL VHF"))
        return above(30);
    if (text.trimmed().isEmpty())
        return above(0);
    const BandRange r = GetBandRangeFromText(text);
    return between(r.Low, r.High);
}

// HfOnly binds nothing and writes its bounds into the text; "1" matches every row for a kind
// outside the enum.
QString GridBandClause::sql(const QString& column, QVariantList& binds) const
{
    switch (kind) {
    case Kind::Between:
        binds << low << high;
        return column + QStringLiteral(" BETWEEN ? AND ?");
    case Kind::Equal:
        binds << low;
        return column + QStringLiteral(" = ?");
    case Kind::Above:
        binds << low;
        return column + QStringLiteral(" > ?");
    case Kind::HfOnly:
        return column + QStringLiteral(" > 0 AND ") + column + QStringLiteral(" < 30");
    }
    return QStringLiteral("1");
}

const QStringList& GridSquareFilter::statusFilters()
{
    static const QStringList l{QStringLiteral("Worked"),
                               QStringLiteral("Confirmed"),
                               QStringLiteral("QSLConfirmed"),
                               QStringLiteral("QSLConfirmedExclusive"),
                               QStringLiteral("eConfirmed"),
                               QStringLiteral("eConfirmedExclusive"),
                               QStringLiteral("Worked/Not Confirmed")};
    return l;
}

// A filter not listed, such as "Worked" or "ALL", adds no status condition.
QString GridSquareFilter::statusCondition(const QString& filter)
{
    // Yes/No fields hold -1 and 0; a row without a value counts as No.
    static const QString card = QStringLiteral("coalesce(Confirmed, 0) <> 0");
    static const QString noCard = QStringLiteral("coalesce(Confirmed, 0) = 0");
    static const QString lotw = QStringLiteral("coalesce(eConfirmed, 0) <> 0");
    static const QString noLotw = QStringLiteral("coalesce(eConfirmed, 0) = 0");
    if (sameText(filter, "Confirmed"))
        return QStringLiteral(" AND (") + card + QStringLiteral(" OR ") + lotw + QLatin1Char(')');
    if (sameText(filter, "QSLConfirmed"))
        return QStringLiteral(" AND ") + card;
    if (sameText(filter, "QSLConfirmedExclusive"))
        return QStringLiteral(" AND ") + card + QStringLiteral(" AND ") + noLotw;
    if (sameText(filter, "eConfirmed"))
        return QStringLiteral(" AND ") + lotw;
    if (sameText(filter, "eConfirmedExclusive"))
        return QStringLiteral(" AND ") + lotw + QStringLiteral(" AND ") + noCard;
    if (sameText(filter, "Worked/Not Confirmed"))
        return QStringLiteral(" AND ") + noCard + QStringLiteral(" AND ") + noLotw;
    return QString();
}

const QStringList& GridSquareFilter::columns()
{
    static const QStringList l{QStringLiteral("Locator"), QStringLiteral("Callsign"), QStringLiteral("Date"),
                               QStringLiteral("Band"),    QStringLiteral("Mode"),     QStringLiteral("Prop"),
                               QStringLiteral("Confirmed"), QStringLiteral("Field"),  QStringLiteral("eConfirmed")};
    return l;
}

// The match ignores case but stores the listed spelling, and only listed names ever reach ORDER
// BY. For example, with Band and Locator, sortBy("date") gives Date first and Band second.
bool GridSquareFilter::sortBy(const QString& column)
{
    for (const QString& c : columns())
        if (c.compare(column, Qt::CaseInsensitive) == 0) {
            SortSecond = SortPrimary;
            SortPrimary = c;
            return true;
        }
    return false;
}

void GridSquareFilter::resetSort()
{
    SortPrimary = QStringLiteral("Band");
    SortSecond = QStringLiteral("Locator");
}

// "DIGI MODES" gets the pattern star-plus-space, distinct from the all-modes "*"; any other text
// becomes its escaped form followed by "*".
void GridSquareFilter::chooseMode(const QString& text)
{
    modeText = text;
    if (text.trimmed().isEmpty() || sameText(text, "ALL MODES"))
        ModePattern = QStringLiteral("*");
    else if (sameText(text, "DIGI MODES"))
        ModePattern = QStringLiteral("* ");
    else
        ModePattern = likeLiteral(text) + QLatin1Char('*');
}

void GridSquareFilter::chooseProp(const QString& text)
{
    PropFilter = (text.trimmed().isEmpty() || sameText(text, "ALL PROP")) ? QString() : text;
}

// The band values are bound first, then the mode pattern, then the prop pattern, matching their
// place in the text.
QString GridSquareFilter::bandModeProp(QVariantList& binds) const
{
    QString s = band.sql(QStringLiteral("Band"), binds);
    s += QStringLiteral(" AND jet_like(Mode, ?)");
    binds << ModePattern;
    if (!PropFilter.isEmpty()) {
        s += QStringLiteral(" AND jet_like(Prop, ?)");
        binds << likeLiteral(PropFilter);
    }
    return s;
}

// The field prefix is used only when asked for, when a filter other than ALL is set and when a
// field other than "*" is chosen; otherwise any row with a locator qualifies.
QString GridSquareFilter::conditions(QVariantList& binds, bool withField, const QString& filter) const
{
    const bool all = filter.isEmpty() || sameText(filter, "ALL");
    QString s;
    if (withField && !all && SelectedField != QLatin1String("*")) {
        s = QStringLiteral("jet_like(Locator, ?) AND ");
        binds << QString(likeLiteral(SelectedField) + QLatin1Char('*'));
    } else {
        s = QStringLiteral("Locator IS NOT NULL AND ");
    }
    s += bandModeProp(binds);
    s += statusCondition(filter);
    return s;
}

// The sort names are quoted into ORDER BY, and rowid last keeps ties in a fixed order.
BoundSql GridSquareFilter::rowQuery() const
{
    BoundSql q;
    const QString where = conditions(q.binds, true, StatusFilter);
    q.text = QStringLiteral("SELECT rowid, Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field, eConfirmed"
                            " FROM Worked WHERE ")
        + where + QStringLiteral(" ORDER BY \"") + SortPrimary + QStringLiteral("\", \"") + SortSecond
        + QStringLiteral("\", rowid");
    return q;
}

BoundSql GridSquareFilter::locatorQuery() const
{
    BoundSql q;
    q.text = QStringLiteral("SELECT DISTINCT Locator FROM Worked WHERE ") + conditions(q.binds, true, StatusFilter);
    return q;
}

BoundSql GridSquareFilter::locatorCountQuery() const
{
    BoundSql q;
    q.text = QStringLiteral("SELECT COUNT(DISTINCT Locator) FROM Worked WHERE ") + conditions(q.binds, true, StatusFilter);
    return q;
}

// An empty filter gives empty text; "ALL" reads ALLFields with no binds.
BoundSql GridSquareFilter::fieldListQuery(const QString& filter) const
{
    BoundSql q;
    if (filter.isEmpty())
        return q;
    if (sameText(filter, "ALL")) {
        q.text = QStringLiteral("SELECT * FROM ALLFields");
        return q;
    }
    if (sameText(filter, "Worked/Not Confirmed")) {
        // As the toolbar's list has always been: a field counts as confirmed
        // only when one of its rows is confirmed by card and electronically.
        q.text = QStringLiteral("SELECT field FROM fields WHERE field IN (SELECT Field FROM Worked WHERE ")
            + bandModeProp(q.binds)
            + QStringLiteral(") AND field NOT IN (SELECT Field FROM Worked WHERE coalesce(Confirmed, 0) <> 0"
                             " AND coalesce(eConfirmed, 0) <> 0 AND ")
            + bandModeProp(q.binds) + QStringLiteral(") ORDER BY field");
        return q;
    }
    q.text = QStringLiteral("SELECT field FROM fields WHERE field IN (SELECT Field FROM Worked WHERE ") + bandModeProp(q.binds)
        + statusCondition(filter) + QStringLiteral(") ORDER BY field");
    return q;
}

// Every part passes through AllFilterText; an empty mode text shows as "*".
QString GridSquareFilter::statusLine(qint64 squares) const
{
    return StatusFilter + QStringLiteral(":  ") + QString::number(squares) + QStringLiteral(" Locator from Field: ")
        + AllFilterText(SelectedField) + QStringLiteral(" on ") + AllFilterText(bandText) + QStringLiteral(" MHz  ")
        + AllFilterText(modeText.isEmpty() ? QStringLiteral("*") : modeText) + QStringLiteral(" Mode ")
        + AllFilterText(PropFilter) + QStringLiteral(" Prop.  Sort Order: ") + sortText();
}

} // namespace qv
