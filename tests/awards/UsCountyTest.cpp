/*
 * Checks the US state and county look-up against the USA register the award fixture provides.
 * ParseCounty takes a callsign, remarks, a frequency and a mode, and returns found flags, the
 * state code, the county name as the list spells it, an ADIF county text and rewritten remarks.
 * The register's Worked and Counties rows decide the worked and confirmed flags for the band
 * given. USCheck leaves its findings in RemarksState and RemarksCounty, read after the call. With
 * the register removed, nothing is found and no prompt is raised.
 */
#include "AwardFixture.h"

#include "awards/updates/UsCounty.h"

using namespace qv;

namespace {

class UsCounty : public test::AwardFixture {};

// The cases cover both notations: "STATE xx,County" and "County CTY xx". The second is rewritten
// into the first in convertedRemarks, while the remarks around it are kept. Names come back in the
// list's spelling, so "De Kalb" gives "Dekalb" and "saint louis" gives "St. Louis". A county
// missing from the list ("Kingz") still finds the state. G3ABC finds nothing, where VE3ABC finds
// the county.
TEST_F(UsCounty, ParseCountyReadsBothNotationsAgainstTheList)
{
    struct Case {
        const char* call;
        const char* remarks;
        bool county;
        bool state;
        const char* code;
        const char* name;
        const char* adif;
        const char* converted;
    } const cases[] = {
        {"W1AW", "STATE NY,New York", true, true, "NY", "New York", "NY,New York", ""},
        {"W1AW", "STATE NY", false, true, "NY", "", "", ""},
        {"W1AW", "STATE IL,De Kalb", true, true, "IL", "Dekalb", "IL,Dekalb", ""},
        {"G3ABC", "STATE NY,Kings", false, false, "", "", "", ""},
        {"VE3ABC", "STATE NY,Kings", true, true, "NY", "Kings", "NY,Kings", ""},
        {"W1AW", "NY", false, false, "", "", "", ""},
        {"W1AW", "TNX Kings CTY NY 73", true, true, "NY", "Kings", "NY,Kings", "TNX STATE NY,Kings 73"},
        {"W1AW", "TNX saint louis CTY MO", true, true, "MO", "St. Louis", "MO,St. Louis", "TNX STATE MO,ST. louis"},
        {"W1AW", "Kingz CTY NY 73", false, true, "NY", "", "", "Kingz STATE NY 73"},
        {"W1AW", "Kings CTY XX", false, false, "", "", "", ""},
        {"W1AW", "NY,Kings", true, true, "NY", "Kings", "NY,Kings", ""},
        // Two CTYs: the first wins.
        {"W1AW", "Kings CTY NY Queens CTY NY", true, true, "NY", "Kings", "NY,Kings", "STATE NY,Kings Queens CTY NY"},
        // A double quote is a value like any other: it never breaks the look-up.
        {"W1AW", "STATE NY,\"Kings", false, true, "NY", "", "", ""},
    };
    for (const Case& c : cases) {
        const USCountyInfo i = ParseCounty(QString::fromLatin1(c.call), QString::fromLatin1(c.remarks), 14.025,
                                           QStringLiteral("CW"));
        SCOPED_TRACE(c.remarks);
        EXPECT_EQ(i.countyFound, c.county);
        EXPECT_EQ(i.stateFound, c.state);
        // The state code is compared only where a state is found, and the ADIF text only where a
        // county is found; the county name and the converted remarks are compared in every case.
        if (c.state) {
            EXPECT_EQ(i.stateCode, QString::fromLatin1(c.code));
        }
        EXPECT_EQ(i.countyName, QString::fromLatin1(c.name));
        if (c.county) {
            EXPECT_EQ(i.adifCounty, QString::fromLatin1(c.adif));
        }
        EXPECT_EQ(i.convertedRemarks, QString::fromLatin1(c.converted));
    }
    // stateName is the list's full name for the code, here read from the plain "STATE NY" form.
    EXPECT_EQ(ParseCounty("W1AW", "STATE NY", 14, "CW").stateName, QStringLiteral("New York"));
}

TEST_F(UsCounty, StateSlotAndCountyRowAreReported)
{
    open("USA.MDB")->exec(QStringLiteral("INSERT INTO Worked (State, Callsign, Band, Mode, Confirmed, eConfirmed)"
                                         " VALUES ('NY', 'W2XYZ', 14, 'CW', -1, 0)"));
    open("USA.MDB")->exec(QStringLiteral("UPDATE Counties SET Callsign = 'W2XYZ', Confirmed = -1"
                                         " WHERE County = 'Kings' AND Stab = 'NY'"));
    // The lower-case "cw" and the frequency 14.025 still match the Worked row stored with Band 14
    // and Mode 'CW'.
    const USCountyInfo i = ParseCounty("W1AW", "STATE NY,Kings", 14.025, "cw");
    EXPECT_TRUE(i.stateWorked);
    EXPECT_TRUE(i.stateConfirmed);
    EXPECT_FALSE(i.stateEConfirmed);
    EXPECT_TRUE(i.countyWorked);
    EXPECT_TRUE(i.countyConfirmed);
    // The same state on 7.025 matches no Worked row, so the state slot is kept per band.
    EXPECT_FALSE(ParseCounty("W1AW", "STATE NY,Kings", 7.025, "CW").stateWorked);
}

TEST_F(UsCounty, UsCheckFindsStateAndCountyForTheCardRecords)
{
    USCheck(QStringLiteral("QSO Kings CTY NY"), true);
    EXPECT_EQ(RemarksState(), QStringLiteral("NY"));
    EXPECT_EQ(RemarksCounty(), QStringLiteral("KINGS"));
    USCheck(QStringLiteral("Kings CTY NJ"), false);
    EXPECT_EQ(RemarksState(), QStringLiteral("NJ"));
    EXPECT_EQ(RemarksCounty(), QString());
    USCheck(QStringLiteral("Kings CTY DC"), true);
    EXPECT_EQ(RemarksState(), QString());
    // The county comes back in the list's spelling whatever the case asked. A '%' acts as no
    // wildcard, so "Du%" finds nothing.
    EXPECT_EQ(CheckValidUSCounty(QStringLiteral("dupage"), QStringLiteral("IL")), QStringLiteral("DuPage"));
    EXPECT_EQ(CheckValidUSCounty(QStringLiteral("Du%"), QStringLiteral("IL")), QString());
}

TEST_F(UsCounty, AMissingRegisterFindsNothing)
{
    // reg() is the register's path in the fixture's log folder; once the file is gone, ParseCounty
    // has no register to read.
    ASSERT_TRUE(QFile::remove(reg("USA.MDB")));
    const USCountyInfo i = ParseCounty("W1AW", "STATE NY,Kings", 14, "CW");
    EXPECT_FALSE(i.stateFound);
    EXPECT_FALSE(i.countyFound);
    EXPECT_TRUE(prompts().isEmpty());
}

} // namespace
