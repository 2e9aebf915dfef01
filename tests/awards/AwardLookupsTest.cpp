// The worked-before texts of an IOTA reference and of the locators in a text.
#include "AwardFixture.h"

#include "awards/AwardLookups.h"
#include "callsign/LocatorStation.h"

#include <QFile>

using namespace qv;

namespace {

// Seeds the IOTA and VHF registers with known rows and sets the station position, so the expected
// texts below rest on these rows alone.
class AwardLookups : public test::AwardFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the rows below go into the registers it provides.
        AwardFixture::SetUp();
        // Two list rows of known names, without their prefixes.
        open("IOTA.MDB")->exec(QStringLiteral("DELETE FROM IOTA WHERE REF IN ('EU005', 'EU011')"));
        // The delete before this insert makes the two names known whatever the list held for these
        // references before.
        open("IOTA.MDB")->exec(QStringLiteral("INSERT INTO IOTA (REF, Island) VALUES ('EU005', 'Great Britain'),"
                                              " ('EU011', 'Malta')"));
        // Only EU005 gets worked rows, so EU011 stays unworked; the row with eConfirmed -1 is the
        // one shown as "CV" below.
        open("IOTA.MDB")->exec(QStringLiteral("INSERT INTO Worked (Ref, Callsign, Band, Mode, Confirmed, eConfirmed)"
                                              " VALUES ('EU005', 'G4ABC', 14, 'CW', -1, 0),"
                                              " ('EU005', 'G4XYZ', 7, 'SSB', -1, -1)"));
        // JO01 worked twice on 144, once confirmed and once not; both rows appear in the expected
        // text.
        open("VHF.MDB")->exec(QStringLiteral("INSERT INTO Worked (Locator, Field, Callsign, Band, Mode, Confirmed)"
                                             " VALUES ('JO01', 'JO', 'G4ABC', 144, 'CW', -1),"
                                             " ('JO01', 'JO', 'G4XYZ', 144, 'FM', 0)"));
        // The station position is what the QRB lines of the locator test measure from.
        stationPosition().StationLatitude = 52.0;
        stationPosition().StationLongitude = 0.0;
    }
};

TEST_F(AwardLookups, IotaReferenceWorkedNotWorkedOrUnknown)
{
    EXPECT_EQ(iotaCheckAllText(QStringLiteral("EU-005")),
              QStringLiteral("IOTA: EU-005 \r\nGreat Britain\r\n\r\n\r\nWorked\r\n\r"
                             "      7  MHz - SSB\tCV\r     14  MHz - CW\tC\r"));
    // "EU011" without its hyphen still comes back as "EU-011", so both spellings are looked up
    // alike.
    EXPECT_EQ(iotaCheckAllText(QStringLiteral("EU011")),
              QStringLiteral("IOTA: EU-011 \r\nMalta\r\nHAS NOT BEEN WORKED BEFORE"));
    // A reference the list does not know shows nothing.
    EXPECT_EQ(iotaCheckAllText(QStringLiteral("EU999")), QString());
    // An unknown reference shows no prompt, while a known one shows exactly one.
    IOTACheckAll(QStringLiteral("EU999"));
    EXPECT_TRUE(prompter->shown().empty());
    IOTACheckAll(QStringLiteral("EU011"));
    ASSERT_EQ(prompter->shown().size(), 1u);
    EXPECT_EQ(prompter->shown().front().title, QStringLiteral("IOTA DATABASE"));
    // With the register file gone, the text starts with the missing message instead of being
    // empty.
    QFile::remove(reg("IOTA.MDB"));
    EXPECT_TRUE(iotaCheckAllText(QStringLiteral("EU005")).startsWith(QStringLiteral("IOTA DATABASE MISSING")));
}

TEST_F(AwardLookups, LocatorsInATextGiveDistanceBearingAndWorkedStatus)
{
    // Lower-case six-character input is matched on its first four characters upper-cased: "jo01ab"
    // gives "WORKED JO01".
    EXPECT_EQ(LocatorCheckAll(QStringLiteral("jo01ab"), false),
              QStringLiteral("WORKED JO01\r\n144MHz (confirmed)\r144 MHz\r"));
    EXPECT_EQ(LocatorCheckAll(QStringLiteral("JO02"), false), QStringLiteral("JO02 NOT BEEN WORKED ON ANY BAND\r\n"));
    const QString one = findMultiLocatorText(QStringLiteral("JO01"));
    EXPECT_TRUE(one.startsWith(QStringLiteral("WORKED JO01"))) << one.toStdString();
    EXPECT_TRUE(one.contains(QStringLiteral("\r\nQRB JO01: "))) << one.toStdString();
    // With two locators the text starts with the station's QRB to the last one, IO91, then the
    // path between them.
    const QString two = findMultiLocatorText(QStringLiteral("JO01 IO91"));
    EXPECT_TRUE(two.startsWith(QStringLiteral("QRB IO91: "))) << two.toStdString();
    EXPECT_TRUE(two.contains(QStringLiteral("\r\n\r\nQRB IO91<>JO01: "))) << two.toStdString();
    EXPECT_EQ(findMultiLocatorText(QStringLiteral("no locator here")), QString());
}

} // namespace
