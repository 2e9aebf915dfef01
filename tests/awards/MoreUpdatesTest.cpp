/*
 * Tests the award update routines called directly, with no frame: each test calls one update
 * routine with a reference, call, date, band, mode and QSL text, then checks the questions caught
 * by the prompter and the rows left in the register files read back with SQL. A RobotState passed
 * to every call carries the robot's flags and its START/STOP caption between calls in one test.
 * Tests that queue no answer show, by the rows written, that their questions were accepted; a
 * queued Cancel or No shows what a refusal leaves behind.
 */
#include "AwardFixture.h"

#include "awards/RobotState.h"
#include "awards/updates/ReferenceRowUpdates.h"
#include "awards/updates/SlotUpdates.h"
#include "awards/updates/WabQslUpdates.h"
#include "platform/ProgramFolder.h"

#include <QDate>

using namespace qv;

namespace {

// One fixed QSO date, so the dates written to registers compare as 2024-03-01.
const QDate kDate(2024, 3, 1);

class MoreUpdates : public test::AwardFixture {
protected:
    void SetUp() override
    {
        AwardFixture::SetUp();
        // Each test starts from a default-constructed robot state, with no flag or caption left
        // over.
        robot = RobotState{};
    }
    // Defaults to W1AW on 14.025 MHz CW, which the island registers store as band 14 and mode CW.
    EntryQso qso(const char* call = "W1AW", double mhz = 14.025, const char* mode = "CW") const
    {
        return EntryQso{QString::fromLatin1(call), kDate, mhz, QString::fromLatin1(mode)};
    }
    RobotState robot;
};

TEST_F(MoreUpdates, IotaAddsThenFindsTheSlotByExactBandAndModeGroup)
{
    // The reference is given with its dash and stored without it, and USB is stored as the SSB
    // mode group.
    QuickIOTAUpdate("NA-026", "W1AW", kDate, 14, "USB", "", true, {}, robot);
    ASSERT_EQ(prompts(), QStringList{"NA026 IS ALL TIME NEW ONE\rADD TO THE IOTA DATABASE?"});
    EXPECT_EQ(prompter->shown().front().title, QStringLiteral("IOTA Database"));
    EXPECT_EQ(rows("IOTA.MDB", "SELECT REF, Callsign, Band, Mode, Confirmed, eConfirmed FROM Worked"),
              QStringLiteral("NA026,W1AW,14,SSB,0,0"));
    prompter->clear();
    // LSB on the same band is the same slot: nothing new, no question.
    QuickIOTAUpdate("NA026", "W1AW", kDate, 14, "LSB", "", true, {}, robot);
    EXPECT_TRUE(prompts().isEmpty());
    // 14.5 is not 14: a new band/mode slot.
    QuickIOTAUpdate("NA026", "W1AW", kDate, 14.5, "SSB", "", true, {}, robot);
    EXPECT_EQ(prompts(), QStringList{"NA026 IS NEW BAND/MODE:14.5 MHz/SSB\rADD TO THE IOTA DATABASE?"});
    prompter->clear();
    // A QSL text holding both B and V confirms the existing 14 MHz SSB row in place rather than
    // adding one.
    QuickIOTAUpdate("NA026", "W1AW", kDate, 14, "USB", "BV 01/02/24", true, {}, robot);
    EXPECT_EQ(prompts(), QStringList{"NA026 Confirmed BAND/MODE: 14 MHz/USB\rUPDATE THE IOTA DATABASE?"});
    // One row with both flags set: the register stores true as -1, so each sum is -1.
    EXPECT_EQ(rows("IOTA.MDB", "SELECT COUNT(*), SUM(Confirmed), SUM(eConfirmed) FROM Worked WHERE Band = 14"),
              QStringLiteral("1,-1,-1"));
}

TEST_F(MoreUpdates, IotaSkipsEu154AndEu155AndEmptyValues)
{
    // EU154, EU-155 and an empty reference are all skipped, and band 0 below is skipped too, so no
    // question and no row.
    for (const char* ref : {"EU154", "EU-155", ""})
        QuickIOTAUpdate(QString::fromLatin1(ref), "W1AW", kDate, 14, "CW", "", true, {}, robot);
    QuickIOTAUpdate("EU005", "W1AW", kDate, 0, "CW", "", true, {}, robot);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(rows("IOTA.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
    // A lowercase reference with its dash is still found, and the dashed form comes back in upper
    // case.
    const IOTAInfo info = IOTACheck("eu-005");
    EXPECT_TRUE(info.found);
    EXPECT_FALSE(info.worked);
    EXPECT_EQ(info.withDash, QStringLiteral("EU-005"));
    EXPECT_EQ(info.island, QStringLiteral("Great Britain"));
    EXPECT_FALSE(IOTACheck("EU999").found);
    // The version is read from the register; a file that does not exist gives an empty string.
    EXPECT_EQ(IOTADatabaseVersion(reg("IOTA.MDB")), QStringLiteral("2026-01-01"));
    EXPECT_EQ(IOTADatabaseVersion(reg("NONE.MDB")), QString());
}

TEST_F(MoreUpdates, WasAsksByTheStateBandModeAndConfirmation)
{
    QString qslOut;
    // With this flag set, after the steps below the QSL-out box holds B.
    robot.flagQslForAnyNew = true;
    const AwardEntryBoxes boxes{kDate, &qslOut};
    struct Step {
        const char* mode;
        const char* qsl;
        const char* prompt;
    } const steps[] = {
        {"CW", "", "US STATE NY  IS ALL TIME NEW ONE\rADD TO THE WAS DATABASE?"},
        {"SSB", "", "US STATE NY  IS NEW BAND/MODE: 14MHz/SSB\rADD TO THE WAS DATABASE?"},
        {"CW", "B 01/02/24", "US STATE NY  Confirmed BAND/MODE: 14 MHz/CW\rUPDATE THE WAS DATABASE?"},
        {"CW", "V", "US STATE NY  eConfirmed LoTW BAND/MODE: 14 MHz/CW\rUPDATE THE WAS DATABASE?"},
        {"CW", "BV", ""},
    };
    for (const Step& s : steps) {
        prompter->clear();
        // Each step is one more QSO for NY on 14 MHz; the last, BV on CW, finds the row already
        // confirmed both ways and asks nothing.
        QuickWASUpdate("NY", "W1AW", 14, QString::fromLatin1(s.mode), QString::fromLatin1(s.qsl), false, boxes, robot);
        EXPECT_EQ(prompts().join('|'), QString::fromLatin1(s.prompt)) << s.mode << s.qsl;
    }
    EXPECT_EQ(qslOut, QStringLiteral("B"));
    // The two CW steps that confirm update the first row, which ends with both flags -1; SSB keeps
    // its own unconfirmed row.
    EXPECT_EQ(rows("USA.MDB", "SELECT State, Band, Mode, Confirmed, eConfirmed, date(Date) FROM Worked ORDER BY rowid"),
              QStringLiteral("NY,14,CW,-1,-1,2024-03-01|NY,14,SSB,0,0,2024-03-01"));
}

TEST_F(MoreUpdates, CancelStopsTheRobotAndNoWritesNothing)
{
    // Cancel on the question turns the robot's STOP caption back to START and writes no row.
    robot.command5Caption = QStringLiteral("STOP");
    prompter->answer(QMessageBox::Cancel);
    QuickWASUpdate("TX", "W5XYZ", 7, "CW", "", false, {}, robot);
    EXPECT_EQ(robot.command5Caption, QStringLiteral("START"));
    prompter->answer(QMessageBox::No);
    // No on the IOSA question leaves the island row empty, checked below.
    QuickIOSA("CL01", "", qso(), robot);
    EXPECT_EQ(rows("USA.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
    EXPECT_EQ(rows("ISLANDS.MDB", "SELECT COUNT(*) FROM IOSA WHERE Callsign <> ''"), QStringLiteral("0"));
}

TEST_F(MoreUpdates, CountyRowIsFilledThenConfirmedByCardsOnly)
{
    // The lowercase state is matched and shown as NY; the county row takes the call, band and
    // mode, unconfirmed.
    QuickUSCHCountyUpdate("ny", "Kings", qso(), 14, "", false, robot);
    EXPECT_EQ(prompts(), QStringList{"Kings County  NY  IS A NEW U.S. COUNTY\rUPDATE THE USCH DATABASE?"});
    EXPECT_EQ(rows("USA.MDB", "SELECT Callsign, Band, Mode, Confirmed FROM Counties WHERE Callsign <> ''"),
              QStringLiteral("W1AW,14,CW,0"));
    prompter->clear();
    // A V mark alone asks nothing for a county.
    QuickUSCHCountyUpdate("NY", "Kings", qso(), 14, "V", false, robot);
    EXPECT_TRUE(prompts().isEmpty());
    // A card confirms the county, and the row takes the confirming QSO's call K2ABC, so one filled
    // row remains.
    QuickUSCHCountyUpdate("NY", "Kings", qso("K2ABC"), 14, "BV", false, robot);
    EXPECT_EQ(prompts(), QStringList{"Kings County  NY  IS A CONFIRMED U.S. COUNTY\rUPDATE THE USCH DATABASE?"});
    EXPECT_EQ(rows("USA.MDB", "SELECT Callsign, Confirmed FROM Counties WHERE Callsign <> ''"), QStringLiteral("K2ABC,-1"));
    prompter->clear();
    QuickUSCHCountyUpdate("NY", "Nowhere", qso(), 14, "", true, robot);
    EXPECT_EQ(prompts(), QStringList{"Nowhere County  NY not Found in USCH database"});
}

TEST_F(MoreUpdates, IslandProgrammesFillTheirOwnRowsOnly)
{
    struct Case {
        // One signature shared by the four island update routines, so each case runs the same
        // checks.
        void (*update)(const QString&, const QString&, const EntryQso&, RobotState&);
        const char* ref;
        const char* table;
        const char* prompt;
    } const cases[] = {
        {QuickIOSA, "CL01", "IOSA", "CL01  IS NEW IOSA - UPDATE THE IOSA DATABASE?"},
        {QuickUSICheck, "ME001L", "USI", "ME001L  IS NEW USI - UPDATE THE USI DATABASE?"},
        {QuickIIACheck, "SA001", "IIA", "SA001  IS NEW IIA - UPDATE THE IIA DATABASE?"},
        {QuickIOCA, "CI001", "IOCA", "CI001  IS NEW IOCA - UPDATE THE IOCA DATABASE?"},
    };
    for (const Case& c : cases) {
        prompter->clear();
        c.update(QString::fromLatin1(c.ref), "", qso(), robot);
        EXPECT_EQ(prompts(), QStringList{QString::fromLatin1(c.prompt)});
        const QString sql = QStringLiteral("SELECT REF, Callsign, Band, Mode FROM %1 WHERE Callsign <> ''").arg(c.table);
        // Each routine fills only the row of its own reference in its own table.
        EXPECT_EQ(rows("ISLANDS.MDB", sql.toLatin1().constData()), QString::fromLatin1(c.ref) + ",W1AW,14,CW");
    }
    prompter->clear();
    // A V mark asks nothing more for an IOSA row already filled.
    QuickIOSA("CL01", "V 12/01/24", qso(), robot);
    EXPECT_TRUE(prompts().isEmpty());
    // A reference the list lacks is told, never dropped in silence.
    QuickIOSA("NH99", "", qso(), robot);
    EXPECT_EQ(prompts(), QStringList{"NH99 is not in the IOSA list"});
    prompter->clear();
    // The bureau card confirms the row and replaces its call with K9XYZ.
    QuickIOSA("CL01", "B 12/01/24", qso("K9XYZ"), robot);
    EXPECT_EQ(prompts(), QStringList{"CL01  IS CONFIRMED IOSA - UPDATE THE IOSA DATABASE?"});
    EXPECT_EQ(rows("ISLANDS.MDB", "SELECT Callsign, Confirmed FROM IOSA WHERE REF = 'CL01'"), QStringLiteral("K9XYZ,-1"));
}

TEST_F(MoreUpdates, WabAddsOneRowPerSquareAndStation)
{
    // Bands are stored whole, 14 and 7, and one square already held for a station takes no second
    // row on another band.
    QuickWABUpdate("G3ABC", "SU12", "ENGLAND", kDate, 14.025, robot);
    EXPECT_EQ(prompts(), QStringList{"Add NEW WAB SU12  G3ABC TO THE WAB DATABASE?"});
    prompter->clear();
    QuickWABUpdate("G3ABC", "SU12", "ENGLAND", kDate, 7.01, robot);
    EXPECT_TRUE(prompts().isEmpty());
    QuickWABUpdate("G4XYZ", "SU12", "ENGLAND", kDate, 7.01, robot);
    EXPECT_EQ(rows("WAB.MDB", "SELECT Area, Callsign, County, Band FROM WAB ORDER BY rowid"),
              QStringLiteral("SU12,G3ABC,ENGLAND,14|SU12,G4XYZ,ENGLAND,7"));
}

TEST_F(MoreUpdates, ManagersAreAddedAndTheirRouteMarked)
{
    // A new manager is asked about once; the later D mark writes no question but sets the direct
    // route.
    QuickUpdateManager("ZS6XYZ", "K1ABC", "", kDate, robot);
    EXPECT_EQ(prompts(), QStringList{"ADD  K1ABC  QSL MANAGER FOR  ZS6XYZ\rTO THE QSL MANAGER DATABASE?"});
    prompter->clear();
    QuickUpdateManager("ZS6XYZ", "K1ABC", "D 12/01/24", kDate, robot);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(rows("QSL.MDB", "SELECT DX, Manager, G_BUR, G_DIR, date(Updated) FROM ShowManager"),
              QStringLiteral("ZS6XYZ,K1ABC,0,-1,2024-03-01"));
    // A Y mark clears both route flags.
    QuickUpdateManager("ZS6XYZ", "K1ABC", "Y 12/01/24", kDate, robot);
    EXPECT_EQ(rows("QSL.MDB", "SELECT G_BUR, G_DIR FROM Manager"), QStringLiteral("0,0"));
    // Another manager for the same DX station is a new row, and its B mark sets the bureau route.
    QuickUpdateManager("ZS6XYZ", "W3HNK", "B", kDate, robot);
    EXPECT_EQ(rows("QSL.MDB", "SELECT Manager, G_BUR FROM Manager ORDER BY rowid"), QStringLiteral("K1ABC,0|W3HNK,-1"));
}

TEST_F(MoreUpdates, CardRecordsCarryLocatorStateCountyAndIota)
{
    // The remarks are read apart: locator, state NY, county stored upper case, IOTA stored without
    // its dash.
    QuickQSLUpdate("W1AW", "United States", "5", "8", kDate, 14, "CW", "FN31AB Kings CTY NY IOTA NA-026");
    EXPECT_EQ(prompts(), QStringList{"ADD W1AW to the QSL CARD Datatbase?"});
    prompter->clear();
    // No on the repeat question adds nothing, so showall keeps the single row checked below.
    prompter->answer(QMessageBox::No);
    QuickQSLUpdate("W1AW", "United States", "5", "8", kDate, 14, "CW", "FN31AB");
    EXPECT_EQ(prompts(), QStringList{"W1AW IS ALREADY ENTERED into the QSL Card Datatbase\r\nDO YOU WISH TO ADD ANOTHER?"});
    EXPECT_EQ(rows("QSL.MDB", "SELECT Country, Callsign, Band, Mode, Locator, State, County, IOTA, CQZ, ITUZ FROM showall"),
              QStringLiteral("United States,W1AW,14,CW,FN31AB,NY,KINGS,NA026,5,8"));
}

// A register another program holds locked: the operator who said Yes is told,
// and nothing of the QSO is half-written.
TEST_F(MoreUpdates, ALockedRegisterIsToldAndLeftWhole)
{
    // A short busy timeout, so each call gives up quickly while the holder keeps its transaction
    // open; the usual timeout is set back once both calls are done.
    Database::setBusyTimeout(100);
    {
        auto holder = Database::open(reg("IOTA.MDB"));
        holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        QuickIOTAUpdate("NA026", "W1AW", kDate, 14, "CW", "", true, {}, robot);
        holder->exec(QStringLiteral("ROLLBACK"));
    }
    {
        auto holder = Database::open(reg("ISLANDS.MDB"));
        holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
        QuickIOSA("CL01", "", qso(), robot);
        holder->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(5000);
    const QStringList shown = prompts();
    ASSERT_GE(shown.size(), 2) << shown.join('|').toStdString();
    // The island register could be read: the operator was asked, then told.
    EXPECT_EQ(shown.at(shown.size() - 2), QStringLiteral("CL01  IS NEW IOSA - UPDATE THE IOSA DATABASE?"));
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("AWARD DATABASE NOT UPDATED: CL01 (IOSA)\r\n")))
        << shown.join('|').toStdString();
    EXPECT_TRUE(shown.join('|').contains(QStringLiteral("IOTA Database NOT UPDATED: NA026 14 MHz/CW")))
        << shown.join('|').toStdString();
    EXPECT_EQ(rows("IOTA.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));
    EXPECT_EQ(rows("ISLANDS.MDB", "SELECT COUNT(*) FROM IOSA WHERE Callsign <> ''"), QStringLiteral("0"));
}

// Puts the user award register in the K1ABC log folder from its template and turns WAJA checking
// on, compared by REF.
class UserAwardUpdate : public MoreUpdates {
protected:
    void SetUp() override
    {
        MoreUpdates::SetUp();
        ASSERT_TRUE(QFile::copy(ProgramFolder::path(QStringLiteral("Data/User.TPL")), home.file("Logs/K1ABC/USER.MDB")));
        open("USER.MDB")->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'REF', Allow_Checking = -1"
                                              " WHERE Table_Name = 'WAJA'"));
    }
};

TEST_F(UserAwardUpdate, TheNamedReferenceRowIsFilledThenConfirmed)
{
    // The reference follows the award name; the trailing text does not end up in the row, and the
    // band is stored as 7.
    QuickUserUpdate("WAJA 13 tnx", "", qso("JA1XYZ", 7.01), robot);
    EXPECT_EQ(prompts(), QStringList{"  IS NEW WAJA - UPDATE THE WAJA DATABASE?"});
    EXPECT_EQ(rows("USER.MDB", "SELECT REF, Callsign, Band, Mode, Confirmed FROM WAJA WHERE Callsign <> ''"),
              QStringLiteral("13,JA1XYZ,7,CW,0"));
    prompter->clear();
    // The award name matches in lower case, and in a user award a V mark is a confirmation.
    QuickUserUpdate("waja 13", "V", qso("JA1XYZ", 7.01), robot);
    EXPECT_EQ(prompts(), QStringList{"  IS CONFIRMED WAJA  - UPDATE THE WAJA DATABASE?"});
    EXPECT_EQ(rows("USER.MDB", "SELECT Confirmed FROM WAJA WHERE REF = '13'"), QStringLiteral("-1"));
}

TEST_F(UserAwardUpdate, BadNamesAndTextsChangeNothing)
{
    auto db = open("USER.MDB");
    // An odd table name, a table that is missing and a compare field that is missing; none of the
    // texts below may ask or write anything.
    db->exec(QStringLiteral("INSERT INTO Configure VALUES ('x]; DROP TABLE Configure', 'REF', '', -1)"));
    db->exec(QStringLiteral("INSERT INTO Configure VALUES ('GONE', 'Nothing', '', -1)"));
    db->exec(QStringLiteral("UPDATE Configure SET Compare_Field = 'Vanished', Allow_Checking = -1 WHERE Table_Name = 'CANADA'"));
    db.reset();
    for (const char* text : {"WAJA  13", "x]; 13", "GONE 1", "CANADA ON", "WAJA 99", "WAJA 1%", "WAJA"})
        QuickUserUpdate(QString::fromLatin1(text), "", qso("JA1XYZ"), robot);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join('|').toStdString();
    // Configure still holds its four rows after every text was tried.
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM Configure"), QStringLiteral("4"));
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM WAJA WHERE Callsign <> ''"), QStringLiteral("0"));
    // With checking turned off, even a good reference asks nothing.
    open("USER.MDB")->exec(QStringLiteral("UPDATE Configure SET Allow_Checking = 0 WHERE Table_Name = 'WAJA'"));
    QuickUserUpdate("WAJA 13", "", qso("JA1XYZ"), robot);
    EXPECT_TRUE(prompts().isEmpty());
}

} // namespace
