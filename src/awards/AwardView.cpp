/*
 * Turns the filter choices of an entity-list award window into SQL for its two grids: the kind's
 * list table of entities and the Worked table of band and mode slots. The button, band, sort and
 * entity handlers only change fields. listSql and workedSql later read those fields, splice in
 * slotRange's band and mode test, and bind statusPattern as a Jet LIKE pattern, with the bind list
 * built in the same order as the ? marks in the text. statusPattern persists between calls, so a
 * status set by button 5 or 6 still narrows later view buttons until button 4 or reset restores
 * the kind's status.
 */
#include "awards/AwardView.h"

#include "convert/BandPlans.h"
#include "convert/DecimalText.h"
#include "platform/db/Database.h"

namespace qv {

// reset runs only after the base is built, because it reads the kind through kind_.
AwardViewState::AwardViewState(const AwardWindowKind& kind) : AwardFilter(kind)
{
    reset();
}

void AwardViewState::reset()
{
    // Current and NON open the window on the kind's entities with every worked slot, and the empty
    // filterLabel leaves the count lines without a view name.
    listFilter = QStringLiteral("Current");
    workedFilter = QStringLiteral("NON");
    statusPattern = kind_->status;
    listTitle = kind_->listTitle;
    filterLabel.clear();
    // bandOperator with bandValue 0 means all bands. The operator only reaches the count line; the
    // queries use bandValue alone through slotRange.
    bandOperator = QStringLiteral(">");
    bandValue = 0;
    modePattern = QStringLiteral("*");
    listSortKey = QStringLiteral("Country");
    workedSortKey = QStringLiteral("Country");
    // With Country as the key, the worked order reads "Country, Band".
    previousWorkedSortKey = QStringLiteral(", Band");
    selectedEntity = 0;
    background = kind_->background;
}

QString AwardViewState::slotRange(QVariantList& binds) const
{
    // The value is written with up to ten significant digits (3.5 stays 3.5), and the band plan
    // turns that text into a Low..High range.
    QString text = QString::number(bandValue, 'g', 10);
    const BandRange r = GetBandRangeFromText(text);
    // These are three binds in the order of the three ? marks below, so callers must append them
    // exactly where the fragment stands in their text.
    binds << r.Low << r.High << modePattern;
    return QStringLiteral("(Band BETWEEN ? AND ?) AND jet_like(Mode, ?)");
}

QString AwardViewState::workedOrder() const
{
    return workedSortKey + previousWorkedSortKey;
}

AwardSql AwardViewState::listSql(const QString& filter) const
{
    AwardSql s;
    const QString table = Database::quoteIdentifier(kind_->listTable);
    // The sort key is checked against listColumns before it enters the text, because an ORDER BY
    // term cannot be bound.
    const QString order = checkedSortOrder(listSortKey, listColumns);
    const QString head = QStringLiteral("SELECT rowid, Country, Prefix, Code FROM %1 WHERE jet_like(Status, ?)").arg(table);
    // inWorked keeps one bind order: statusPattern for the head's Status ?, then the slot range's
    // three binds. notIn turns the test into entities with no such slot, which the Wanted view
    // uses.
    const auto inWorked = [&](const QString& extra, bool notIn = false) {
        s.binds << statusPattern;
        QVariantList r;
        const QString range = slotRange(r);
        s.binds << r;
        s.text = head + (notIn ? QStringLiteral(" AND Code NOT IN") : QStringLiteral(" AND Code IN"))
            + QStringLiteral(" (SELECT Code FROM Worked WHERE ") + range + extra + QStringLiteral(") ORDER BY ") + order;
    };
    // Filters are compared upper-cased, so Worked from a view button and WORKED select the same
    // branch.
    const QString f = filter.toUpper();
    if (f == QLatin1String("WORKED"))
        inWorked(QString());
    else if (f == QLatin1String("ANYCONFIRMED"))
        inWorked(QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)"));
    else if (f == QLatin1String("CONFIRMED"))
        inWorked(QStringLiteral(" AND Confirmed <> 0"));
    else if (f == QLatin1String("XCONFIRMED"))
        inWorked(QStringLiteral(" AND Confirmed <> 0 AND eConfirmed = 0"));
    else if (f == QLatin1String("ECONFIRMED"))
        inWorked(QStringLiteral(" AND eConfirmed <> 0"));
    else if (f == QLatin1String("XECONFIRMED"))
        inWorked(QStringLiteral(" AND eConfirmed <> 0 AND Confirmed = 0"));
    else if (f == QLatin1String("WANTED"))
        inWorked(QString(), true);
    else if (f == QLatin1String("WORKEDNC")) {
        // Worked but not confirmed means an unconfirmed slot in range and no confirmed one there.
        // The range is bound twice, once per subquery, after the status.
        QVariantList r1, r2;
        const QString range1 = slotRange(r1), range2 = slotRange(r2);
        s.binds << statusPattern << r1 << r2;
        s.text = head + QStringLiteral(" AND Code IN (SELECT Code FROM Worked WHERE ") + range1
            + QStringLiteral(" AND (Confirmed = 0 AND eConfirmed = 0)) AND Code NOT IN (SELECT Code FROM Worked WHERE ")
            + range2 + QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)) ORDER BY ") + order;
    } else if (f == QLatin1String("CURRENT")) {
        // Only the exact upper-case CURRENT, which button 8 sets, binds the kind's own status when
        // fixedCurrentView is on. Button 8 leaves statusPattern unchanged, so without this a
        // status from button 5 or 6 would still apply.
        s.binds << ((kind_->fixedCurrentView && filter == QLatin1String("CURRENT")) ? kind_->status : statusPattern);
        s.text = head + QStringLiteral(" ORDER BY Country");
    } else if (f == QLatin1String("DELETED")) {
        s.binds << QStringLiteral("Deleted");
        s.text = head + QStringLiteral(" ORDER BY Country");
    } else {
        // Any other filter, such as ALL from button 6 or Country from chooseEntity, lists every
        // row of the table with no binds.
        s.text = QStringLiteral("SELECT rowid, * FROM %1 ORDER BY %2").arg(table, order);
    }
    return s;
}

AwardSql AwardViewState::workedSql(const QString& filter) const
{
    AwardSql s;
    // The worked order is two keys, for example "Band, Country", and both keys pass the column
    // check.
    const QString order = checkedSortOrder(workedOrder(), workedColumns);
    const QString head = QStringLiteral("SELECT rowid, * FROM Worked");
    const QString status = QStringLiteral(" AND Code IN (SELECT Code FROM %1 WHERE jet_like(Status, ?))")
                               .arg(Database::quoteIdentifier(kind_->listTable));
    // Here the slot range comes before the status subquery in the text, so its binds go first, the
    // reverse of listSql.
    const auto ranged = [&](const QString& extra) {
        QVariantList r;
        s.text = head + QStringLiteral(" WHERE ") + slotRange(r) + extra + status + QStringLiteral(" ORDER BY ") + order;
        s.binds << r << statusPattern;
    };
    const QString f = filter.toUpper();
    // An empty filter, which buttons 4, 5 and 6 hand to Getdata, gives no rows. Wanted here means
    // worked rows whose Code is missing from the list table, with no band or mode test.
    if (f.isEmpty())
        s.text = head + QStringLiteral(" WHERE 0");
    else if (f == QLatin1String("ALL") || f == QLatin1String("NON"))
        s.text = head + QStringLiteral(" ORDER BY ") + order;
    else if (f == QLatin1String("WANTED"))
        s.text = head + QStringLiteral(" WHERE Code NOT IN (SELECT Code FROM %1 WHERE Code IS NOT NULL)")
                            .arg(Database::quoteIdentifier(kind_->listTable));
    else if (f == QLatin1String("WORKED"))
        ranged(QString());
    else if (f == QLatin1String("ANYCONFIRMED"))
        ranged(QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)"));
    else if (f == QLatin1String("CONFIRMED"))
        ranged(QStringLiteral(" AND Confirmed <> 0"));
    else if (f == QLatin1String("XCONFIRMED"))
        ranged(QStringLiteral(" AND Confirmed <> 0 AND eConfirmed = 0"));
    else if (f == QLatin1String("ECONFIRMED"))
        ranged(QStringLiteral(" AND eConfirmed <> 0"));
    else if (f == QLatin1String("XECONFIRMED"))
        ranged(QStringLiteral(" AND eConfirmed <> 0 AND Confirmed = 0"));
    else if (f == QLatin1String("WORKEDNC")) {
        QVariantList r1, r2;
        const QString range1 = slotRange(r1), range2 = slotRange(r2);
        s.text = head + QStringLiteral(" WHERE ") + range1 + QStringLiteral(" AND (Confirmed = 0 AND eConfirmed = 0)")
            + status + QStringLiteral(" AND Code NOT IN (SELECT Code FROM Worked WHERE ") + range2
            + QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)) ORDER BY ") + order;
        // Binds follow the text: first range, then status, then second range.
        s.binds << r1 << statusPattern << r2;
    } else if (f == QLatin1String("COUNTRY")) {
        QVariantList r;
        // selectedEntity fills the Code ? before the range, which gives that entity's slots in the
        // chosen band and mode.
        s.text = head + QStringLiteral(" WHERE Code = ? AND ") + slotRange(r) + QStringLiteral(" ORDER BY ") + order;
        s.binds << selectedEntity << r;
    } else {
        // Any other filter returns no text, only keep set.
        s.keep = true;
    }
    return s;
}

QString AwardViewState::lblinfo(int listCount) const
{
    // For example, the title "Deleted " with no label and 12 rows gives "Deleted  12": the title's
    // own trailing space plus the separator.
    return listTitle + QStringLiteral(" ") + filterLabel + QString::number(listCount);
}

QString AwardViewState::lblinfo2(int workedCount) const
{
    return QStringLiteral(" List: ") + QString::number(workedCount) + QStringLiteral("  Filter: ") + filterLabel
        + QStringLiteral("  Band: ") + bandOperator + bandText() + QStringLiteral(" MHz  Mode: ") + modePattern
        + QStringLiteral(" Sort: ") + workedOrder();
}

// Both out-parameters are written on every true return and left untouched on false, so they must
// point somewhere for any view button.
bool AwardViewState::viewButton(int button, QString* getdata, QString* list)
{
    struct View {
        int button;
        const char* label;
        const char* filter;
    };
    static const View views[] = {{9, " Worked: ", "Worked"},
                                 {10, " Any Confirmed: ", "AnyConfirmed"},
                                 {11, " QSL Confirmed: ", "Confirmed"},
                                 {12, " QSL Confirmed Exclusive: ", "XConfirmed"},
                                 {13, " eConfirmed: ", "eConfirmed"},
                                 {14, " eConfirmed Exclusive: ", "XeConfirmed"},
                                 {15, " Worked/Not Confirmed: ", "WorkedNC"},
                                 {16, " Wanted: ", "Wanted"}};
    switch (button) {
    // Button 4 restores all bands, all modes and the kind's status. It hands back an empty worked
    // filter, so the worked grid is emptied, while workedFilter becomes Worked, so a later
    // worked-header sort reruns the Worked view.
    case 4:
        bandOperator = QStringLiteral(">");
        bandValue = 0;
        modePattern = QStringLiteral("*");
        filterLabel.clear();
        background = kind_->background;
        listFilter = QStringLiteral("Current");
        statusPattern = kind_->status;
        listTitle = kind_->listTitle;
        *list = listFilter;
        *getdata = QString();
        workedFilter = QStringLiteral("Worked");
        return true;
    // Button 5 shows only deleted entities. Its Deleted status also narrows any of views 9 to 16
    // pressed afterwards.
    case 5:
        filterLabel.clear();
        background = kDeletedBackground;
        statusPattern = QStringLiteral("Deleted");
        listTitle = QStringLiteral("Deleted ");
        listFilter = QStringLiteral("Deleted");
        *list = listFilter;
        *getdata = QString();
        return true;
    // Button 6 shows current and deleted entities, and the * pattern lets any status through the
    // later views.
    case 6:
        filterLabel.clear();
        background = kDeletedBackground;
        listFilter = QStringLiteral("ALL");
        statusPattern = QStringLiteral("*");
        listTitle = QStringLiteral("Current+Deleted ");
        *list = listFilter;
        *getdata = QString();
        return true;
    // Button 8 clears the chosen entity and shows every worked slot. CURRENT in capitals is the
    // value listSql tells apart for a kind with a fixed current view.
    case 8:
        filterLabel.clear();
        selectedEntity = 0;
        listFilter = QStringLiteral("CURRENT");
        workedFilter = QStringLiteral("NON");
        *list = listFilter;
        *getdata = workedFilter;
        return true;
    default:
        break;
    }
    // Buttons 9 to 16 give the list and the worked grid the same filter (16 gives Wanted to both),
    // keeping the status, band and mode chosen before.
    for (const View& v : views)
        if (v.button == button) {
            filterLabel = QString::fromLatin1(v.label);
            listFilter = workedFilter = QString::fromLatin1(v.filter);
            *list = listFilter;
            *getdata = workedFilter;
            return true;
        }
    return false;
}

void AwardViewState::chooseBand(const QString& text)
{
    // An empty box or ALL BAND in any case means all bands. Other text is read as a decimal, and
    // text that does not read gives band value 0 with the one-band operator.
    if (!text.isEmpty() && text.compare(QStringLiteral("ALL BAND"), Qt::CaseInsensitive) != 0) {
        bandOperator = QStringLiteral("= ");
        bandValue = ReadDecimal(text).value_or(0);
    } else {
        bandOperator = QStringLiteral(">");
        bandValue = 0;
    }
}

bool AwardViewState::sortList(const QString& field)
{
    // A header outside listColumns returns false, and the caller then leaves the list as it is.
    const QString c = columnNamed(field, listColumns);
    if (c.isEmpty())
        return false;
    listSortKey = c;
    return true;
}

bool AwardViewState::sortWorked(const QString& field)
{
    const QString c = columnNamed(field, workedColumns);
    if (c.isEmpty())
        return false;
    // Only one earlier key is kept: sorting by Band after Country gives "Band, Country", and then
    // by Date gives "Date, Band".
    previousWorkedSortKey = QStringLiteral(", ") + workedSortKey;
    workedSortKey = c;
    return true;
}

void AwardViewState::chooseEntity(int code)
{
    // The worked grid then takes the COUNTRY branch for this code, while the list's Country filter
    // falls through to listing every row.
    selectedEntity = code;
    workedFilter = QStringLiteral("Country");
    listFilter = QStringLiteral("Country");
}

} // namespace qv
