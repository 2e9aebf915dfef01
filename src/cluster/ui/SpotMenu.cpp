/*
 * Turns a clicked grid row into a SelectedSpot and builds the pop-up menu entries for the column
 * clicked. The list always starts with two hidden entries carrying the spot's DXCC code and its
 * frequency in MHz. The show helper either makes an existing entry of the same name visible with a
 * caption, tag and enabled state or appends one, while hide appends a hidden entry. Which entries
 * appear depends on the column and on the services and settings in SpotMenuContext.
 */
#include "cluster/ui/SpotMenu.h"

#include "cluster/spots/SpotLine.h"
#include "convert/BandPlans.h"

#include <QRegularExpression>

namespace qv {

std::optional<SelectedSpot> selectedSpot(const std::array<QString, 9>& cells, ClusterWindowId window)
{
    bool numeric = false;
    // The DXCC cell decides whether the row is a spot at all; blank or non-numeric text yields no
    // spot.
    const qint32 code = cells[8].trimmed().toInt(&numeric);
    if (!numeric)
        return std::nullopt;
    SelectedSpot s;
    s.kHz = leadingNumber(cells[1]);
    s.call = cells[2];
    // "/QRP" is removed wherever it appears, in any case; only cluster-2 also drops a final "/P".
    s.call.remove(QStringLiteral("/QRP"), Qt::CaseInsensitive);
    if (window == ClusterWindowId::Two && s.call.endsWith(QLatin1String("/P"), Qt::CaseInsensitive))
        s.call.chop(2);
    s.info = cells[3].trimmed();
    s.spotter = cells[6];
    s.entityCode = code;
    return s;
}

QString spotterCall(const QString& cell)
{
    // Brackets anywhere in the cell are removed, not only at the ends, and then surrounding blanks
    // are trimmed.
    QString s = cell;
    s.remove(u'<');
    s.remove(u'>');
    return s.trimmed();
}

std::vector<SpotMenuItem> spotMenuItems(const SelectedSpot& spot, int column, const SpotMenuContext& c)
{
    // Example: a FREQ cell starting with 14025 gives kHz 14025 and an MHz tag of "14.025".
    const QString code = QString::number(spot.entityCode);
    const double mhz = spot.kHz / 1000.0;
    // Every right click keeps these two tags current, whatever the column.
    std::vector<SpotMenuItem> items{
        {QStringLiteral("mnuPopLookupLogDXCC"), {}, code, false, true},
        {QStringLiteral("mnuPopLookupLogDXCCBand"), {}, QString::number(mhz), false, true},
    };
    // A name already in the list is replaced in place rather than added twice, which is how the
    // two leading hidden entries become visible items.
    auto show = [&items](const char* name, const QString& caption, const QString& tag, bool enabled = true) {
        const QString n = QLatin1String(name);
        for (SpotMenuItem& i : items)
            if (i.name == n) {
                i = {n, caption, tag, true, enabled};
                return;
            }
        items.push_back({n, caption, tag, true, enabled});
    };
    // hide does not search the list; it appends a hidden entry with an empty caption and tag.
    auto hide = [&items](const char* name) { items.push_back({QLatin1String(name), {}, {}, false, true}); };
    // Only rotator types 1, 4 and 5 offer rotate entries; other types get them hidden.
    const bool turns = c.rotatorType == 1 || c.rotatorType == 4 || c.rotatorType == 5;

    switch (column) {
    case 1:
        show("mnuPopRigReturn", {}, {}, c.tuning);
        show("mnuPopLookupLogDXCCBand",
             QStringLiteral("Look Up DXCC (") + code + QStringLiteral(") on ") + QString::number(GetBandFromFreq(mhz))
                 + QStringLiteral(" In Log"),
             QString::number(mhz));
        break;
    case 2: {
        const QString& call = spot.call;
        // An empty call leaves just the two hidden tag entries.
        if (call.isEmpty())
            break;
        show(c.window == ClusterWindowId::One ? "mnuPopCopyToLog" : "mnuPopCopyToLog2",
             QStringLiteral("Copy ") + call + QStringLiteral(" To Log"), call);
        show("mnuPopLookupDXCC", QStringLiteral("Look Up ") + call + QStringLiteral(" For DXCC"), call);
        show("mnuPopLookupLog", QStringLiteral("Look Up ") + call + QStringLiteral(" In Log"), call);
        show("mnuPopLookupLogDXCC", QStringLiteral("Look Up DXCC (") + code + QStringLiteral(") In Log"), code);
        show("mnuPopLookupCallbook", QStringLiteral("Look Up ") + call + QStringLiteral(" in ") + c.callbookSource, call,
             c.callbook);
        // The map and Club Log country entries carry the call followed by "||" and "|"
        // respectively in their tags.
        show("mnuPopLookupGoogle", QStringLiteral("Look Up ") + call + QStringLiteral(" on Map"), call + QStringLiteral("||"),
             c.map);
        show("mnuPopLookupCountry", QStringLiteral("Look Up Country for ") + call, call);
        show("mnuPopLookupClubLog", QStringLiteral("Look Up Country for ") + call + QStringLiteral(" at Club Log"),
             call + u'|');
        show("mnuPopLookupCallClubLog", QStringLiteral("Look Up Callsign ") + call + QStringLiteral(" in Club Log"), call,
             c.clubLogWindow);
        show("mnuPopLookupQRZCom", QStringLiteral("Look Up ") + call + QStringLiteral(" at ") + c.qrzSite.toUpper() + u'!',
             call);
        show("mnuPopLookupQRZCQcom",
             QStringLiteral("Look Up ") + call + QStringLiteral(" at ") + c.qrzcqSite.toUpper() + u'!', call);
        show("mnuPopLookupManager", QStringLiteral("Look Up Manager for ") + call + QStringLiteral(" at Merlane"), call);
        show("mnuPopLookupLoTW", QStringLiteral("Look Up ") + call + QStringLiteral(" in LoTW List"), call);
        if (turns)
            show("mnuPopRotateTo",
                 (c.modifierHeld ? QStringLiteral("Rotate Long Path To ") : QStringLiteral("Rotate To ")) + call, call,
                 c.rotator);
        else
            hide("mnuPopRotateTo");
        // With the HamCap check mark off, no HamCap entry is added at all, neither shown nor
        // hidden.
        if (c.hamCapEnabled)
            show("mnuPopLookupinHamCap", QStringLiteral("Look Up ") + call + QStringLiteral(" in HamCap"), call, c.hamCap);
        break;
    }
    case 3: {
        const QString& info = spot.info;
        if (info.isEmpty())
            break;
        show("mnuPopLookupIOTA", QStringLiteral("Look Up IOTA"), info);
        show("mnuPopLookupIOTALog", QStringLiteral("Look Up IOTA in Log"), info);
        show("mnuPopLookupIOTAGoogle", QStringLiteral("Look Up IOTA on Map"), info, c.map);
        show("mnuPopLookUpGrid", QStringLiteral("Look Up Grid"), info);
        show("mnuPopLookUpGridLog", QStringLiteral("Look Up Grid in Log"), info);
        show("mnuPopLookUpGridGoogle", QStringLiteral("Look Up Grid on Map"), info, c.map);
        if (turns)
            show("mnuPopRotateGrid", {}, info, c.rotator);
        else
            hide("mnuPopRotateGrid");
        break;
    }
    case 6: {
        // The spotter is used without its angle brackets: "<DL1ABC>" becomes "DL1ABC".
        const QString spotter = spotterCall(spot.spotter);
        if (spotter.isEmpty())
            break;
        show("mnuPopLookupLog", QStringLiteral("Look Up ") + spotter + QStringLiteral(" In Log"), spotter);
        show("mnuPopLookupCallbook", QStringLiteral("Look Up ") + spotter + QStringLiteral(" In Callbook"), spotter,
             c.callbook);
        show("mnuPopLookupQRZCom",
             QStringLiteral("Look Up ") + spotter + QStringLiteral(" at ") + c.qrzSite.toUpper() + u'!', spotter);
        show("mnuPopLookupQRZCQcom",
             QStringLiteral("Look Up ") + spotter + QStringLiteral(" at ") + c.qrzcqSite.toUpper() + u'!', spotter);
        break;
    }
    // Other columns get only the two hidden tag entries.
    default:
        break;
    }
    return items;
}

} // namespace qv
