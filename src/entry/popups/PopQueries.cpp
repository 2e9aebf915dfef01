/*
 * Turns a pop-up menu item's name and its Tag into a bound search of the open log, or into an
 * empty LogQuery when there is nothing to run. popLogQuery first reads the SELECT text and the
 * sort direction. It then takes one branch by item: callsign, IOTA reference, grid square or
 * field, entity on a band, or entity with one of the confirmation clauses of kEntityClauses.
 * Entity items read their number through entityNumber, so a Tag that is not a number gives no
 * query. isPopLogItem accepts exactly the items that one of these branches serves.
 */
#include "entry/popups/PopQueries.h"

#include "callsign/Locator.h"
#include "convert/BandPlans.h"
#include "convert/IotaText.h"

#include <QStringList>

#include <cmath>

namespace qv {

namespace {

// The clauses of the entity look-ups, after "WHERE Code = ?". The patterns are
// the program's own constants.
struct EntityClause {
    // Menu item name, matched exactly and case-sensitively by entityClause.
    const char* item;
    // SQL appended after "WHERE Code = ?". It is empty for the plain entity look-up, so every QSO
    // of the entity is listed.
    const char* clause;
};
const EntityClause kEntityClauses[] = {
    {"mnuPopLookupLogDXCC", ""},
    {"mnuPopLookupConfirmed",
     " AND (jet_like(QSLIN, 'B*') OR jet_like(QSLIN, 'D*') OR jet_like(QSLIN, 'Y*'))"},
    {"mnuPopLookupAnyConfirmed",
     " AND (jet_like(QSLIN, 'B*') OR jet_like(QSLIN, 'D*') OR jet_like(QSLIN, 'Y*') OR jet_like(QSLIN, '*V*'))"},
    {"mnuPopLookupNotConfirmed",
     " AND ((NOT jet_like(QSLIN, 'B*') AND NOT jet_like(QSLIN, 'D*') AND NOT jet_like(QSLIN, 'Y*'))"
     " OR QSLIN IS NULL OR QSLIN = '')"},
    {"mnuPopLookupeConfirmed", " AND (jet_like(QSLIN, '*V*'))"},
    {"mnuPopLookupNoteConfirmed", " AND (QSLIN IS NULL OR QSLIN = '' OR NOT jet_like(QSLIN, '*V*'))"},
    {"mnuPopLookupNothingConfirmed", " AND (QSLIN IS NULL OR QSLIN = '')"},
};

// Linear search of kEntityClauses. A null result means the item is not an entity item, and both
// isPopLogItem and popLogQuery rely on that.
const EntityClause* entityClause(const QString& item)
{
    for (const EntityClause& c : kEntityClauses)
        if (item == QLatin1String(c.item))
            return &c;
    return nullptr;
}

// The locator a grid look-up works on: the second of the text, else the first.
QString tagLocator(const QString& tag)
{
    const LocatorPair pair = FindTwoLocators(tag);
    return pair.Second.isEmpty() ? pair.First : pair.Second;
}

// Both patterns are bound, never spliced into the SQL, and a Remarks value matching either one is
// returned. title becomes the LogQuery's third member.
LogQuery remarksEither(const QString& select, const QString& p1, const QString& p2, const QString& order,
                       const QString& title)
{
    return {select + QStringLiteral(" WHERE jet_like(Remarks, ?) OR jet_like(Remarks, ?) ORDER BY ") + order,
            {p1, p2}, title};
}

} // namespace

// Accepts a comma as the decimal separator and rounds half away from zero, so "291,0" gives 291
// and "12.5" gives 13.
std::optional<int> entityNumber(const QString& tag)
{
    QString t = tag.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // The isfinite test drops infinity and NaN text. The magnitude test keeps lround's result
    // within int, so "-2147483648" is refused rather than risking overflow.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return int(std::lround(v));
}

bool isPopLogItem(const QString& item)
{
    static const QStringList own = {QStringLiteral("mnuPopLookupLog"), QStringLiteral("mnuPopLookupIOTALog"),
                                    QStringLiteral("mnuPopLookUpGridLog"),
                                    QStringLiteral("mnuPopLookupGridFieldLog"),
                                    QStringLiteral("mnuPopLookupLogDXCCBand")};
    return own.contains(item) || entityClause(item);
}

LogQuery popLogQuery(const QString& item, const QString& tag, const QString& entityTag)
{
    // An empty select means no log is loaded; an empty Tag has nothing to search for.
    const QString select = selectFromLog();
    if (select.isEmpty() || tag.isEmpty())
        return {};
    const QString dir = lookupSortDirection();

    if (item == QLatin1String("mnuPopLookupLog")) {
        // A portable or mobile call also finds the QSOs logged under the plain call.
        QString base = tag;
        // Every "/P" and "/M" is removed, case-sensitively, so "G4ABC/P" also finds QSOs under
        // "G4ABC". For a plain call both parameters are the same.
        base.remove(QStringLiteral("/P")).remove(QStringLiteral("/M"));
        return {select + QStringLiteral(" WHERE jet_like(CALLSIGN, ?) OR jet_like(CALLSIGN, ?) ORDER BY CALLSIGN COLLATE NOCASE ")
                    + dir + QStringLiteral(", DATE, STIME"),
                {tag, base}, tag};
    }
    if (item == QLatin1String("mnuPopLookupIOTALog")) {
        // When FindIOTA finds nothing, the literal text "{ }" is searched, so both bound
        // parameters are still present.
        QString ref = FindIOTA(tag);
        if (ref.isEmpty())
            ref = QStringLiteral("{ }");
        const QString p1 = QLatin1Char('*') + ref + QLatin1Char('*');
        // A five-character reference is also tried with a dash: "EU005" gives "*EU005*" and
        // "*EU-005*". Any other length passes ref unwrapped as the second pattern.
        const QString p2 = ref.size() == 5
            ? QString(QLatin1Char('*') + ref.left(2) + QLatin1Char('-') + ref.right(3) + QLatin1Char('*'))
            : ref;
        return remarksEither(select, p1, p2, QStringLiteral("CALLSIGN, DATE, STIME"), ref);
    }
    if (item == QLatin1String("mnuPopLookUpGridLog") || item == QLatin1String("mnuPopLookupGridFieldLog")) {
        const QString loc = tagLocator(tag);
        QString s1 = QStringLiteral("{  }");
        QString s2 = s1;
        if (!loc.isEmpty()) {
            if (item == QLatin1String("mnuPopLookUpGridLog")) {
                s1 = loc.left(4);
                s2 = s1 + QStringLiteral("??*");
            } else {
                s1 = loc.left(2) + QStringLiteral("##");
                s2 = loc.left(2) + QStringLiteral("##??*");
            }
        }
        return remarksEither(select, s1, s2, QStringLiteral("CALLSIGN ") + dir + QStringLiteral(", DATE, STIME"),
                             s1);
    }
    // The Tag here is a frequency in MHz (a comma is accepted as the decimal point). Both it and
    // the entity number must parse, or no query is made.
    if (item == QLatin1String("mnuPopLookupLogDXCCBand")) {
        const std::optional<int> n = entityNumber(entityTag);
        QString mhzText = tag.trimmed();
        mhzText.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double mhz = mhzText.toDouble(&ok);
        if (!n || !ok)
            return {};
        // GetBandRange's Low and High bound the Band column, so any QSO on the band containing the
        // frequency matches.
        const BandRange range = GetBandRange(mhz);
        return {select + QStringLiteral(" WHERE Code = ? AND Band BETWEEN ? AND ? ORDER BY Callsign COLLATE NOCASE"),
                {*n, range.Low, range.High}, QString()};
    }
    if (const EntityClause* c = entityClause(item)) {
        const std::optional<int> n = entityNumber(tag);
        if (!n)
            return {};
        return {select + QStringLiteral(" WHERE Code = ?") + QString::fromLatin1(c->clause)
                    + QStringLiteral(" ORDER BY Callsign COLLATE NOCASE"),
                {*n}, QString()};
    }
    return {};
}

} // namespace qv
