/*
 * Builds the items of the shared pop-up menu that an award window sets up before showing it: the
 * entity list's items, which are offered on any column, and the worked grid's items, which depend
 * on the column clicked. Each item carries the menu entry's name, its caption and the Tag its
 * handler reads; hidden items only carry a Tag for another item's handler.
 */
#include "awards/AwardPopItems.h"

#include "awards/AwardUpdate.h"

namespace qv {

namespace {

// Turns the code into its whole-number text; a code that is not a number gives "0".
QString entityText(const QVariant& code)
{
    return QString::number(code.toLongLong());
}

} // namespace

QVector<AwardPopItem> entityListPopItems(const AwardWindowKind& kind, const AwardPopRow& row)
{
    // A Null, invalid or blank code leaves the row with no entity to look up, so no menu is
    // offered.
    if (row.code.isNull() || !row.code.isValid() || row.code.toString().trimmed().isEmpty())
        return {};
    const qint64 number = row.code.toLongLong();
    const QString& c = row.country;
    // The WAE-only entities have no number the log's QSOs carry.
    const bool byPrefix = kind.listTable == QLatin1String("WAE") && (number > 1000 || number == 0);
    const QString tag = byPrefix ? row.prefix : entityText(row.code);
    // The map item's tag joins the lookup tag, the prefix and the country, so a tag "291", prefix
    // "K" and country "X" give "291||K<br>X".
    const QString mapTag = tag + QStringLiteral("||") + row.prefix + QStringLiteral("<br>") + c;
    return {
        {QStringLiteral("mnuPopLookupLogDXCC"), QStringLiteral("Lookup All ") + c + QStringLiteral(" in Log"), tag},
        {QStringLiteral("mnuPopLookupGoogle"), QStringLiteral("Lookup ") + c + QStringLiteral(" on Map"), mapTag},
        {QStringLiteral("mnuPopLookupAnyConfirmed"), QStringLiteral("Look Up Any Confirmed ") + c + QStringLiteral(" in Log"), tag},
        {QStringLiteral("mnuPopLookupConfirmed"), QStringLiteral("Look Up QSL Confirmed ") + c + QStringLiteral(" in Log"), tag},
        {QStringLiteral("mnuPopLookupNotConfirmed"), QStringLiteral("Look Up NOT QSL Confirmed ") + c + QStringLiteral(" in Log"),
         tag},
        {QStringLiteral("mnuPopLookupeConfirmed"), QStringLiteral("Look Up e'Confirmed ") + c + QStringLiteral(" in Log"), tag},
        {QStringLiteral("mnuPopLookupNoteConfirmed"), QStringLiteral("Look Up NOT e'Confirmed ") + c + QStringLiteral(" in Log"),
         tag},
        {QStringLiteral("mnuPopLookupNothingConfirmed"), QStringLiteral("Look Up None Confirmed ") + c + QStringLiteral(" in Log"),
         tag},
    };
}

QVector<AwardPopItem> workedGridPopItems(int column, const QString& cellText, const AwardPopRow& row)
{
    // An empty cell opens no menu.
    if (cellText.isEmpty())
        return {};
    const QString& c = row.country;
    const QString entity = entityText(row.code);
    // Columns 2, 4, 7 and any other fall to the default and get no items.
    switch (column) {
    case 0:
        return {{QStringLiteral("mnuPopLookupLogDXCC"), QStringLiteral("Lookup All ") + c + QStringLiteral(" in Log"), entity}};
    case 1:
        return {{QStringLiteral("mnuPopLookupLog"), QStringLiteral("Look Up ") + row.callsign + QStringLiteral(" in Log"),
                 row.callsign}};
    case 3: {
        // The band item's tag is the band prompt text; a hidden item follows with the entity
        // number in its Tag, for the band lookup to read.
        const QString band = bandPromptText(row.band.toDouble());
        return {{QStringLiteral("mnuPopLookupLogDXCCBand"), QStringLiteral("Lookup All ") + c + QStringLiteral(" on ") + band, band},
                {QStringLiteral("mnuPopLookupLogDXCC"), QString(), entity, false}};
    }
    // The card column offers the lookups by QSL confirmation, all tagged with the entity number.
    case 5:
        return {
            {QStringLiteral("mnuPopLookupAnyConfirmed"), QStringLiteral("Look Up Any ") + c + QStringLiteral(" Confirmed in Log"), entity},
            {QStringLiteral("mnuPopLookupConfirmed"), QStringLiteral("Look Up QSL Confirmed ") + c + QStringLiteral(" in Log"), entity},
            {QStringLiteral("mnuPopLookupNotConfirmed"), QStringLiteral("Look Up NOT QSL Confirmed ") + c + QStringLiteral(" in Log"),
             entity},
            {QStringLiteral("mnuPopLookupNothingConfirmed"), QStringLiteral("Look Up Not Any Confirmed ") + c + QStringLiteral(" in Log"),
             entity},
        };
    // The electronic-confirmation column offers its own lookups and adds a hidden Confirmed item
    // whose Tag holds the entity number.
    case 6:
        return {
            {QStringLiteral("mnuPopLookupAnyConfirmed"), QStringLiteral("Look Up Any ") + c + QStringLiteral(" Confirmed in Log"), entity},
            {QStringLiteral("mnuPopLookupeConfirmed"), QStringLiteral("Look Up e'Confirmed ") + c + QStringLiteral(" in Log"), entity},
            {QStringLiteral("mnuPopLookupNoteConfirmed"), QStringLiteral("Look Up NOT e'Confirmed ") + c + QStringLiteral(" in Log"),
             entity},
            {QStringLiteral("mnuPopLookupNothingConfirmed"), QStringLiteral("Look Up Nont Any Confirmed ") + c + QStringLiteral(" in Log"),
             entity},
            {QStringLiteral("mnuPopLookupConfirmed"), QString(), entity, false},
        };
    default:
        return {};
    }
}

} // namespace qv
