/*
 * Builds the SQL and status lines behind a reference-list window (IOTA, WAZ or WAS), whose kind
 * record supplies the table, key and column names and switches each kind-specific branch. The
 * window feeds combo text and toolbar buttons into the choose/view/sort setters, then asks for
 * listSql and workedSql. Both statements share one band and mode condition, built by
 * slotCondition. Each statement carries its bind values in placeholder order, so binds are
 * appended in the same order as their conditions. writeUpf and iotaDashForm turn worked slots into
 * the UPF text file.
 */
#include "awards/windows/RegisterViews.h"

#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QSaveFile>

namespace qv {

// The previous sort keys start from the kind's single previousSort value.
RegisterViewState::RegisterViewState(const AwardWindowKind& kind)
    : AwardFilter(kind), listSort(kind.listSort), previousListSort(kind.previousSort), workedSort(kind.workedSort),
      previousWorkedSort(kind.previousSort)
{
    // IOTA's worked grid sorts by its key alone; the previous key is shown only.
    if (kind.continentBox)
        previousWorkedSort.clear();
}

void RegisterViewState::chooseBand(const QString& text)
{
    // An empty box, the kind's all-bands text or an unparsable entry all select every band. For
    // example, "14,074" becomes 14.074 with operator "= ", while the all-bands text gives "> " and
    // 0.
    const QString t = text.trimmed();
    bool ok = false;
    // The comma is swapped for a dot, so a number typed with a decimal comma still parses.
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (t.isEmpty() || t.compare(kind_->allBands, Qt::CaseInsensitive) == 0 || !ok) {
        bandOperator = QStringLiteral(">");
        bandValue = 0;
    } else {
        bandOperator = QStringLiteral("= ");
        bandValue = v;
    }
}

void RegisterViewState::chooseContinent(const QString& text)
{
    // Any other text, including "ALL", becomes "*". For example, "eu" gives "EU" and "xx" gives
    // "*".
    static const QStringList continents = {"EU", "AF", "AS", "NA", "SA", "OC", "AN"};
    // Empty text leaves the continent as it was.
    if (text.isEmpty())
        return;
    continent = continents.contains(text.toUpper()) ? text.toUpper() : QStringLiteral("*");
}

bool RegisterViewState::viewButton(int button)
{
    // The first view of the kind with this button number wins. Its name is the view string that
    // listSql and workedSql match upper-cased.
    for (const AwardWindowKind::View& v : kind_->views)
        if (v.button == button) {
            view = QString::fromLatin1(v.name);
            return true;
        }
    return false;
}

bool RegisterViewState::sortList(const QString& field)
{
    // An empty result means the field is not a known list column, and the sort stays as it was.
    const QString c = columnNamed(field, listColumns);
    if (c.isEmpty())
        return false;
    // listSql orders by listSort alone. previousListSort, kept with its leading ", ", only appears
    // in workedCountLine.
    previousListSort = QStringLiteral(", ") + listSort;
    listSort = c;
    return true;
}

bool RegisterViewState::sortWorked(const QString& field)
{
    const QString c = columnNamed(field, workedColumns);
    if (c.isEmpty())
        return false;
    // For continent kinds the previous key stays cleared, so the grid sorts by one key. Other
    // kinds get ORDER BY new, old: clicking Callsign after Date gives "Callsign, Date".
    if (!kind_->continentBox)
        previousWorkedSort = QStringLiteral(", ") + workedSort;
    workedSort = c;
    return true;
}

// Appends exactly two binds, the band value and then the mode pattern. The caller must add these
// binds at the point where the returned fragment sits in its statement.
QString RegisterViewState::slotCondition(QVariantList& binds) const
{
    QString band;
    // "Band > ?" with 0 keeps every slot whose band is above zero.
    if (bandOperator == QLatin1String(">")) {
        band = QStringLiteral("Band > ?");
        binds << 0.0;
    } else {
        band = QStringLiteral("Band = ?");
        binds << bandValue;
    }
    // The mode pattern is matched with jet_like, so it can hold wildcards.
    binds << modePattern;
    return band + QStringLiteral(" AND jet_like(Mode, ?)");
}

AwardSql RegisterViewState::listSql(const QString& v) const
{
    AwardSql s;
    const QString list = Database::quoteIdentifier(kind_->listTable);
    const QString worked = Database::quoteIdentifier(kind_->workedTable);
    const QString key = Database::quoteIdentifier(kind_->key);
    // The list is ordered by the current key only; checkedSortOrder is given the list's own
    // columns.
    const QString ord = checkedSortOrder(listSort, listColumns);
    QString where;
    // The continent bind goes first because its condition is the first one in the WHERE clause.
    // The pattern is the continent followed by '*', such as "EU*".
    if (kind_->continentBox) {
        where = QStringLiteral(" WHERE jet_like(REF, ?)");
        s.binds << QString(continent + QLatin1Char('*'));
    }
    // Joins each extra condition with WHERE or AND, whichever comes first.
    const auto also = [&](const QString& c) {
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c;
    };
    const QString f = v.toUpper();
    // The Deleted view shows only deleted entries; every other view uses the kind's not-deleted
    // condition, when it has one.
    if (f == QLatin1String("DELETED")) {
        also(QStringLiteral("Deleted <> 0"));
    } else if (!kind_->listNotDeleted.isEmpty()) {
        also(kind_->listNotDeleted);
    }
    // Adds a subquery on the worked table that keeps (or, with notIn, drops) keys having a slot in
    // the chosen band and mode. Its two slot binds are appended right after the condition that
    // uses them.
    const auto in = [&](const QString& extra, bool notIn = false) {
        QVariantList b;
        const QString slot = slotCondition(b);
        also(key + (notIn ? QStringLiteral(" NOT IN") : QStringLiteral(" IN")) + QStringLiteral(" (SELECT ") + key
             + QStringLiteral(" FROM ") + worked + QStringLiteral(" WHERE ") + slot + extra + QLatin1Char(')'));
        s.binds << b;
    };
    // Views that match none of these branches, such as ALL and Deleted, add no worked-table
    // condition.
    if (f == QLatin1String("WORKED"))
        in(QString());
    else if (f == QLatin1String("ANY CONFIRMED"))
        in(QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)"));
    else if (f == QLatin1String("CONFIRMED") || f == QLatin1String("QSL CONFIRMED"))
        in(QStringLiteral(" AND Confirmed <> 0"));
    else if (f == QLatin1String("ECONFIRMED"))
        in(QStringLiteral(" AND eConfirmed <> 0"));
    else if (f == QLatin1String("WORKED, NOT CONFIRMED") || f == QLatin1String("WORKED/NC")
             || f == QLatin1String("WORKED/NOT CONFIRMED")) {
        in(QStringLiteral(" AND Confirmed = 0 AND eConfirmed = 0"));
        in(QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)"), true);
    } else if (f == QLatin1String("WANTED")) {
        // Wanted: keys with no slot at all in the band and mode.
        in(QString(), true);
    }
    // The rowid comes first in the select list, ahead of the kind's columns.
    s.text = QStringLiteral("SELECT rowid, %1 FROM %2").arg(kind_->listColumns, list) + where + QStringLiteral(" ORDER BY ") + ord;
    return s;
}

AwardSql RegisterViewState::workedSql(const QString& v) const
{
    AwardSql s;
    const QString list = Database::quoteIdentifier(kind_->listTable);
    const QString worked = Database::quoteIdentifier(kind_->workedTable);
    const QString key = Database::quoteIdentifier(kind_->key);
    // The worked grid sorts by the current key and then the previous one, if any.
    const QString ord = checkedSortOrder(workedSort + previousWorkedSort, workedColumns);
    QStringList where;
    const QString f = v.toUpper();
    // Continent kinds limit the slots to the continent, and also to references whose list entry is
    // deleted (Deleted view) or not deleted (any other view).
    if (kind_->continentBox) {
        where << QStringLiteral("jet_like(REF, ?)");
        s.binds << QString(continent + QLatin1Char('*'));
        where << (f == QLatin1String("DELETED")
                      ? QStringLiteral("REF IN (SELECT REF FROM %1 WHERE Deleted <> 0)").arg(list)
                      : QStringLiteral("REF IN (SELECT REF FROM %1 WHERE Deleted = 0)").arg(list));
    }
    // Adds the band and mode condition plus any extra confirmation test, and appends its two
    // binds.
    const auto slot = [&](const QString& extra) {
        QVariantList b;
        where << slotCondition(b) + extra;
        s.binds << b;
    };
    // The Key view drops the continent conditions and their binds so that the binds stay aligned.
    // It then matches only selectedKey.
    if (f == QLatin1String("KEY")) {
        where.clear();
        s.binds.clear();
        where << QStringLiteral("jet_like(%1, ?)").arg(key);
        s.binds << selectedKey;
        // WAZ's zone view shows every band and mode of the zone.
        if (kind_->key != QLatin1String("Zone"))
            slot(QString());
    } else if (f == QLatin1String("WORKED"))
        slot(QString());
    else if (f == QLatin1String("ANY CONFIRMED"))
        slot(QStringLiteral(" AND (Confirmed <> 0 OR eConfirmed <> 0)"));
    else if (f == QLatin1String("CONFIRMED") || f == QLatin1String("QSL CONFIRMED"))
        slot(QStringLiteral(" AND Confirmed <> 0"));
    else if (f == QLatin1String("ECONFIRMED"))
        slot(QStringLiteral(" AND eConfirmed <> 0"));
    else if (f == QLatin1String("WORKED, NOT CONFIRMED") || f == QLatin1String("WORKED/NC")
             || f == QLatin1String("WORKED/NOT CONFIRMED")) {
        // Worked, not confirmed: slots in the band and mode with neither confirmation.
        slot(QStringLiteral(" AND Confirmed = 0 AND eConfirmed = 0"));
        // When workedNcBothWays is set, the kind also drops keys that have a slot confirmed both
        // ways in the band and mode.
        if (kind_->workedNcBothWays) {
            QVariantList b;
            where << key + QStringLiteral(" NOT IN (SELECT ") + key + QStringLiteral(" FROM ") + worked
                    + QStringLiteral(" WHERE ") + slotCondition(b) + QStringLiteral(" AND Confirmed <> 0 AND eConfirmed <> 0)");
            s.binds << b;
        }
    } else if (f == QLatin1String("WANTED") && kind_->continentBox) {
        where << QStringLiteral("0");
    }
    // ALL, Deleted and (for WAZ and WAS) Wanted: every slot.
    s.text = QStringLiteral("SELECT rowid, * FROM %1").arg(worked)
        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY ") + ord;
    // With no conditions, the statement has no WHERE clause and lists every slot of the worked
    // table.
    return s;
}

// Three wordings, one per kind. For example, the Zone kind with view "WORKED" and 12 rows gives
// "WORKED 12 Zones".
QString RegisterViewState::listCountLine(const QString& v, int count) const
{
    // A continent of "*" leaves the continent out, giving " IOTA ALL  = n".
    if (kind_->continentBox)
        return QStringLiteral(" IOTA ") + v + QLatin1Char(' ')
            + (continent == QLatin1String("*") ? QString() : continent) + QStringLiteral(" = ") + QString::number(count);
    if (kind_->key == QLatin1String("Zone"))
        return v + QLatin1Char(' ') + QString::number(count) + QStringLiteral(" Zones");
    return v + QStringLiteral(": ") + QString::number(count) + QStringLiteral("  States");
}

QString RegisterViewState::workedCountLine(const QString& v, int count) const
{
    // Continent kinds describe the filters rather than the view. The Zone kind adds band, mode and
    // the combined sort keys. State lists use all() to show unset values as "ALL".
    const QString band = bandText();
    if (kind_->continentBox) {
        // An unknown continent such as "*" gives an empty name.
        static const QHash<QString, QString> names = {{"AF", "Africa"}, {"AS", "Asia"}, {"NA", "North America"},
                                                      {"SA", "South America"}, {"EU", "Europe"}, {"OC", "Oceania"},
                                                      {"AN", "Antarctica"}};
        // "*" shows as ALL and "* " as DIGI; any other pattern loses its stars, so "CW*" shows as
        // "CW".
        const QString mode = modePattern == QLatin1String("*")    ? QStringLiteral("ALL")
                             : modePattern == QLatin1String("* ") ? QStringLiteral("DIGI")
                                                                  : QString(modePattern).remove(QLatin1Char('*'));
        return QStringLiteral("List: ") + QString::number(count) + QStringLiteral(" QSO's - Filter: ")
            + names.value(continent) + QStringLiteral("  Band ") + bandOperator + band + QStringLiteral("  Mode = ") + mode
            + QStringLiteral(" Sort = ") + listSort + QLatin1Char(' ') + previousListSort;
    }
    if (kind_->key == QLatin1String("Zone"))
        return v + QLatin1Char(' ') + QString::number(count) + QStringLiteral("  Band: ") + bandOperator + band
            + QStringLiteral(" MHz  Mode: ") + modePattern + QStringLiteral(" Sort: ") + workedSort + previousWorkedSort;
    // Empty, "*" and "0" all mean no filter and read as "ALL".
    const auto all = [](const QString& t) {
        return t.isEmpty() || t == QLatin1String("*") || t == QLatin1String("0") ? QStringLiteral("ALL") : t;
    };
    return QStringLiteral("List: ") + QString::number(count) + QStringLiteral("   State: ")
        + all(selectedKey.isEmpty() ? QStringLiteral("ALL") : selectedKey) + QStringLiteral("   Band: ") + all(band)
        + QStringLiteral("   Mode: ") + all(modePattern) + QStringLiteral("   Filter: ") + v;
}

// Only strings of five or more characters without a dash get one, inserted after the first two
// characters. Anything else, including "EU-005" and "EU5", is returned unchanged.
QString iotaDashForm(const QString& reference)
{
    return reference.size() >= 5 && !reference.contains(QLatin1Char('-')) ? reference.left(2) + QLatin1Char('-') + reference.mid(2)
                                                                          : reference;
}

// Builds the whole text in memory as Latin-1, then writes it in one go through QSaveFile. If open,
// write or commit fails, nothing replaces an existing file at path.
int writeUpf(const QString& path, const QVector<UpfSlot>& slots)
{
    QByteArray text;
    for (const UpfSlot& s : slots)
        text += (iotaDashForm(s.reference) + QStringLiteral("  ") + s.callsign + QStringLiteral("  \r\n")).toLatin1();
    // The trailing CR LF adds the empty last line.
    text += "\r\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit())
        throw QvError(75, f.errorString()); // VB's "Path/File access error"
    // The count returned is the number of slots passed in, not a count of bytes.
    return int(slots.size());
}

} // namespace qv
