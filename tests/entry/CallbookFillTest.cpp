// What a CD-ROM callbook's record adds to a new QSO's User and Remarks.
#include "entry/CallbookFill.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CallbookFill, FillsEmptyBoxesByTheOperatorsChoices)
{
    // HamCall fields arrive in capitals and come out title-cased, so "JOHN" gives "John" and "MARY
    // ANN" gives "Mary Ann". The RadioAmateurs record is used as written.
    const CallbookRecord hamCall{"JOHN", "J. SMITH", "NEW YORK", "NY", "KINGS", "FN30", "W2XYZ"};
    const CallbookRecord rac{"J. Smith", "", "Ottawa", "ON", "Carleton", "", ""};
    // Each switch turns on one piece of the record. A default-constructed CallbookFillSwitches
    // fills nothing, as the last case checks.
    CallbookFillSwitches all;
    all.name = all.city = all.grid = all.state = all.county = all.qslManager = true;
    CallbookFillSwitches nameOnly;
    nameOnly.name = true;
    CallbookFillSwitches stateNoCounty;
    stateNoCounty.state = true;
    // A width of 0 puts no limit on a box. With a User width of 10, the 17-character text is not
    // written but reported with its length and the limit. The band decides the grid: FN30 appears
    // at 144.3 and not at 14.2.
    const struct {
        const char* what;
        CallbookKind kind;
        CallbookRecord record;
        QString user, remarks;
        double band;
        CallbookFillSwitches switches;
        int userWidth, remarksWidth;
        CallbookFillResult expected;
    } cases[] = {
        {"HamCall, all, VHF", CallbookKind::HamCall, hamCall, "", "", 144.3, all, 0, 0,
         {"John QTH New York", "FN30 QSL Via W2XYZ KINGS CTY NY", {}}},
        {"HamCall, HF leaves the grid out", CallbookKind::HamCall, hamCall, "", "", 14.2, all, 0, 0,
         {"John QTH New York", "QSL Via W2XYZ KINGS CTY NY", {}}},
        {"HamCall, second name when the first is empty", CallbookKind::HamCall, {"", "MARY ANN", "", "", "", "", ""},
         "", "", 7, nameOnly, 0, 0, {"Mary Ann", "", {}}},
        {"boxes already filled stay", CallbookKind::HamCall, hamCall, "Bob", "59 rig", 144, all, 0, 0,
         {"Bob", "59 rig", {}}},
        {"RAC, county and state", CallbookKind::RadioAmateurs, rac, "", "", 14, all, 0, 0,
         {"J. Smith QTH Ottawa", "Carleton CTY ON", {}}},
        {"RAC, state without county", CallbookKind::RadioAmateurs, rac, "", "", 14, stateNoCounty, 0, 0,
         {"", "CTY ON", {}}},
        {"too long for User: told, User kept", CallbookKind::HamCall, hamCall, "", "", 14, all, 10, 0,
         {"", "QSL Via W2XYZ KINGS CTY NY", {"User (17 of 10 characters): John QTH New York"}}},
        {"nothing chosen", CallbookKind::HamCall, hamCall, "", "", 14, CallbookFillSwitches(), 0, 0, {"", "", {}}},
    };
    // A box that already holds text keeps it whatever the switches say, as the "Bob" and "59 rig"
    // case shows.
    for (const auto& c : cases)
        EXPECT_EQ(callbookFill(c.kind, c.record, c.user, c.remarks, c.band, c.switches, c.userWidth, c.remarksWidth),
                  c.expected)
            << c.what;
}

} // namespace
} // namespace qv
