// The shared pop-up menu as the cluster windows fill it, by column.
#include "cluster/ui/SpotMenu.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// One grid row of nine cells: number, frequency, call, info, time, date, spotter, an empty cell
// and DXCC. The column numbers passed to spotMenuItems index these cells.
std::array<QString, 9> row(const QString& freq, const QString& call, const QString& info, const QString& spotter,
                           const QString& dxcc)
{
    return {"1", freq, call, info, "1200", "14/12/2026", spotter, "", dxcc};
}

// The visible items, as "name=caption|tag" (greyed ones marked "(grey)"),
// sorted: the menu keeps its own order.
QStringList shown(const std::vector<SpotMenuItem>& items)
{
    QStringList out;
    for (const SpotMenuItem& i : items)
        if (i.visible)
            out << i.name + "=" + i.caption + "|" + i.tag + (i.enabled ? "" : " (grey)");
    out.sort();
    return out;
}

// A sorted copy, so expected lists can be written in any order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// The first item with that name, hidden or not, or nullptr when the menu has no such item.
const SpotMenuItem* find(const std::vector<SpotMenuItem>& items, const QString& name)
{
    for (const SpotMenuItem& i : items)
        if (i.name == name)
            return &i;
    return nullptr;
}

// Every service flag on and the callbook and look-up sites named. rotatorType and hamCapEnabled
// keep their defaults unless a test sets them.
SpotMenuContext context(ClusterWindowId w = ClusterWindowId::One)
{
    SpotMenuContext c;
    c.window = w;
    c.callbookSource = "HamQTH Callbook Online";
    c.qrzSite = "qrz.com";
    c.qrzcqSite = "qrzcq.com";
    c.tuning = true;
    c.callbook = true;
    c.clubLogWindow = true;
    c.map = true;
    c.hamCap = true;
    c.rotator = true;
    return c;
}

} // namespace

TEST(SpotMenu, RowsWithoutANumberInTheDxccCellOfferNoMenu)
{
    // A menu is offered only when the DXCC cell reads as a number: an empty cell and "abc" give
    // none, while "230" gives one.
    EXPECT_FALSE(selectedSpot(row("7005.0", "DL1ABC", "", "<G4X>", ""), ClusterWindowId::One));
    EXPECT_FALSE(selectedSpot(row("7005.0", "DL1ABC", "", "<G4X>", "abc"), ClusterWindowId::One));
    ASSERT_TRUE(selectedSpot(row("7005.0", "DL1ABC", "", "<G4X>", "230"), ClusterWindowId::One));
}

TEST(SpotMenu, CallsLoseQrpAndClusterTwoAlsoAFinalP)
{
    // /QRP goes in either case and in both windows. A final /P is dropped by window two only, and
    // also after a /QRP has gone.
    struct Case {
        const char* cell;
        ClusterWindowId window;
        const char* call;
    } cases[] = {
        {"DL1ABC/QRP", ClusterWindowId::One, "DL1ABC"},
        {"DL1ABC/qrp", ClusterWindowId::Two, "DL1ABC"},
        {"DL1ABC/P", ClusterWindowId::One, "DL1ABC/P"},
        {"DL1ABC/P", ClusterWindowId::Two, "DL1ABC"},
        {"DL1ABC/QRP/P", ClusterWindowId::Two, "DL1ABC"},
    };
    for (const Case& c : cases) {
        const auto spot = selectedSpot(row("14025", c.cell, "", "<G4X>", "230"), c.window);
        ASSERT_TRUE(spot);
        EXPECT_EQ(spot->call, c.call) << c.cell;
        const auto items = spotMenuItems(*spot, 2, context(c.window));
        // Each window has its own copy item, and its tag and caption carry the cleaned call.
        const char* copy = c.window == ClusterWindowId::One ? "mnuPopCopyToLog" : "mnuPopCopyToLog2";
        ASSERT_TRUE(find(items, copy));
        EXPECT_EQ(find(items, copy)->tag, c.call);
        EXPECT_EQ(find(items, copy)->caption, QString("Copy ") + c.call + " To Log");
    }
}

TEST(SpotMenu, EachColumnShowsItsOwnItems)
{
    // The info cell is padded with blanks; every item built from it is tagged with the trimmed
    // text.
    const auto spot = *selectedSpot(row("7005.0", "VK2XYZ", "  IOTA OC-001 QF56  ", "<G4X>", "150"), ClusterWindowId::One);
    // The frequency column gives a rig return item with no caption or tag, and a band look-up that
    // shows 7005.0 kHz as band 7 and tags it 7.005.
    EXPECT_EQ(shown(spotMenuItems(spot, 1, context())),
              sorted({"mnuPopRigReturn=|", "mnuPopLookupLogDXCCBand=Look Up DXCC (150) on 7 In Log|7.005"}));
    EXPECT_EQ(shown(spotMenuItems(spot, 3, context())),
              sorted({"mnuPopLookupIOTA=Look Up IOTA|IOTA OC-001 QF56", "mnuPopLookupIOTALog=Look Up IOTA in Log|IOTA OC-001 QF56",
                           "mnuPopLookupIOTAGoogle=Look Up IOTA on Map|IOTA OC-001 QF56",
                           "mnuPopLookUpGrid=Look Up Grid|IOTA OC-001 QF56", "mnuPopLookUpGridLog=Look Up Grid in Log|IOTA OC-001 QF56",
                           "mnuPopLookUpGridGoogle=Look Up Grid on Map|IOTA OC-001 QF56"}));
    // The angle brackets round the spotter are stripped from the caption and the tag.
    EXPECT_EQ(shown(spotMenuItems(spot, 6, context())),
              sorted({"mnuPopLookupLog=Look Up G4X In Log|G4X", "mnuPopLookupCallbook=Look Up G4X In Callbook|G4X",
                           "mnuPopLookupQRZCom=Look Up G4X at QRZ.COM!|G4X", "mnuPopLookupQRZCQcom=Look Up G4X at QRZCQ.COM!|G4X"}));
    // The call column shows 13 items. The map and Club Log tags keep their trailing bars as built.
    const QStringList call = shown(spotMenuItems(spot, 2, context()));
    EXPECT_EQ(call.size(), 13);
    EXPECT_TRUE(call.contains("mnuPopLookupGoogle=Look Up VK2XYZ on Map|VK2XYZ||"));
    EXPECT_TRUE(call.contains("mnuPopLookupClubLog=Look Up Country for VK2XYZ at Club Log|VK2XYZ|"));
    EXPECT_TRUE(call.contains("mnuPopLookupLogDXCC=Look Up DXCC (150) In Log|150"));
    EXPECT_TRUE(call.contains("mnuPopLookupCallbook=Look Up VK2XYZ in HamQTH Callbook Online|VK2XYZ"));
    for (int column : {0, 4, 5, 7, 8})
        EXPECT_TRUE(shown(spotMenuItems(spot, column, context())).isEmpty()) << column;
    // The two look-up tags are set by every right click, shown or not.
    const auto time = spotMenuItems(spot, 4, context());
    EXPECT_EQ(find(time, "mnuPopLookupLogDXCC")->tag, "150");
    EXPECT_EQ(find(time, "mnuPopLookupLogDXCCBand")->tag, "7.005");
}

TEST(SpotMenu, EmptyCellsOfferNothing)
{
    // A DXCC cell of 0 still yields a spot, but an empty call, a blank info cell and an empty "<>"
    // spotter offer nothing on their own columns.
    const auto spot = *selectedSpot(row("7005.0", "", "   ", "<>", "0"), ClusterWindowId::Two);
    for (int column : {2, 3, 6})
        EXPECT_TRUE(shown(spotMenuItems(spot, column, context(ClusterWindowId::Two))).isEmpty()) << column;
}

TEST(SpotMenu, RotatorHamCapAndMissingServices)
{
    const auto spot = *selectedSpot(row("14025", "JA1XYZ", "PM95", "<G4X>", "339"), ClusterWindowId::One);
    SpotMenuContext c = context();
    // With rotator type 4, holding the modifier turns the caption to long path.
    c.rotatorType = 4;
    c.modifierHeld = true;
    EXPECT_EQ(find(spotMenuItems(spot, 2, c), "mnuPopRotateTo")->caption, "Rotate Long Path To JA1XYZ");
    c.modifierHeld = false;
    EXPECT_EQ(find(spotMenuItems(spot, 2, c), "mnuPopRotateTo")->caption, "Rotate To JA1XYZ");
    // Rotator type 2 hides the rotate item and clears its tag. The HamCap item is absent until
    // HamCap is enabled.
    c.rotatorType = 2;
    const SpotMenuItem* rotate = find(spotMenuItems(spot, 2, c), "mnuPopRotateTo");
    EXPECT_FALSE(rotate->visible);
    EXPECT_TRUE(rotate->tag.isEmpty());
    EXPECT_FALSE(find(spotMenuItems(spot, 2, c), "mnuPopLookupinHamCap"));
    c.hamCapEnabled = true;
    EXPECT_TRUE(find(spotMenuItems(spot, 2, c), "mnuPopLookupinHamCap")->visible);

    // A service the program lacks: its item is there, greyed.
    SpotMenuContext bare;
    bare.qrzSite = "qrz.com";
    bare.qrzcqSite = "qrzcq.com";
    bare.rotatorType = 1;
    bare.hamCapEnabled = true;
    const auto items = spotMenuItems(spot, 2, bare);
    for (const char* name : {"mnuPopLookupCallbook", "mnuPopLookupGoogle", "mnuPopLookupCallClubLog", "mnuPopRotateTo",
                             "mnuPopLookupinHamCap"}) {
        ASSERT_TRUE(find(items, name)) << name;
        EXPECT_TRUE(find(items, name)->visible) << name;
        EXPECT_FALSE(find(items, name)->enabled) << name;
    }
    // The country look-up stays usable without any service, while rig return is greyed because
    // tuning is off.
    EXPECT_TRUE(find(items, "mnuPopLookupCountry")->enabled);
    EXPECT_FALSE(find(spotMenuItems(spot, 1, bare), "mnuPopRigReturn")->enabled);
}
