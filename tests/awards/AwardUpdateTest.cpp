/*
 * Drives the quick DXCC, WAE and WAZ register updates directly and checks both the questions the
 * scripted prompter was shown and the rows left in the register files. The fixture supplies
 * prompts(), rows(), open(), reg() and home over per-test register files. Most steps clear the
 * prompter first, so each assertion sees only the prompts of the calls made since. A RobotState
 * value stands in for the robot's controls: its caption, visible pages, auto ticks, log flag and
 * lamp callback decide whether a call asks, writes silently or stops the robot.
 */
#include "AwardFixture.h"
#include "awards/AwardUpdate.h"
#include "platform/db/JetErrors.h"
#include "logdb/AwardCheck.h"

#include <QSqlRecord>

using namespace qv;

namespace {

// Adds one DXCC helper to the award fixture, so each case varies only the card text, mode, band,
// asking and robot.
class AwardUpdateTest : public test::AwardFixture {
protected:
    // Runs one DXCC update for United States, K1XX, worked 2024-03-01, with entity code 291 passed
    // by reference, and asserts the call leaves that code unchanged. With no robot given, a
    // default-constructed RobotState is passed. The outgoing box is qslOut, with an entry date of
    // 2024-03-02.
    void dxcc(const QString& qslIn, const QString& mode = QStringLiteral("CW"), double band = 14, bool ask = true,
              RobotState* robot = nullptr)
    {
        double code = 291;
        RobotState closed;
        QuickDXCCUpdate(QStringLiteral("United States"), QStringLiteral("K1XX"), QDate(2024, 3, 1), band, mode,
                        qslIn, ask, true, code, {QDate(2024, 3, 2), &qslOut}, robot ? *robot : closed);
        EXPECT_EQ(code, 291);
    }
    // Receives any outgoing QSL mark the DXCC helper writes. Nothing resets it between calls
    // within a test.
    QString qslOut;
};

// Walks one entity through its situations in order: new entity, new band, new mode group, matched
// slot, card confirmation, repeat card and added LoTW.
TEST_F(AwardUpdateTest, DxccSituationsGiveTheirPromptAndRow)
{
    // No row for the entity: the all-time new one, written with the QSO's details.
    dxcc(QString());
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompts().at(0), QStringLiteral("United States IS ALL TIME NEW ONE\r\nADD TO THE DXCC DATABASE?"));
    // The title comes from the prompter's shown record, not from the text list.
    EXPECT_EQ(prompter->shown().at(0).title, QStringLiteral("DXCC DATABASE"));
    // A worked-only slot stores 0 in both Confirmed and eConfirmed; the later steps expect -1 once
    // a confirmation is recorded.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Country, Callsign, Date, Band, Mode, Confirmed, eConfirmed, Code FROM Worked"),
              QStringLiteral("United States,K1XX,2024-03-01,14,CW,0,0,291"));

    // Another band: a new slot. The same band in another mode group: also new.
    prompter->clear();
    dxcc(QString(), QStringLiteral("CW"), 7);
    dxcc(QString(), QStringLiteral("USB"), 14);
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("United States IS NEW BAND/MODE: 7 MHz/CW\rADD TO THE DXCC DATABASE?"),
                                      QStringLiteral("United States IS NEW BAND/MODE: 14 MHz/USB\rADD TO THE DXCC DATABASE?")}));
    // printf('%g') prints band 7 as 7, so band and mode join into short tokens. The USB slot is
    // stored as SSB even though its question named USB as typed.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT printf('%g', Band) || Mode FROM Worked ORDER BY rowid"), QStringLiteral("14CW|7CW|14SSB"));

    // LSB on 14 MHz finds the SSB slot; an eQSL confirms nothing: no prompt, no row.
    prompter->clear();
    // LSB on 14 MHz finds the SSB slot just written from USB, so it asks nothing and adds no row.
    dxcc(QString(), QStringLiteral("LSB"));
    dxcc(QStringLiteral("E 01/03/24"));
    EXPECT_TRUE(prompts().isEmpty());

    // A card: the confirmation prompt, the slot rewritten with this QSO.
    dxcc(QStringLiteral("B 05/04/24"));
    // The card has no mode of its own, so the helper's default CW selects the 14 MHz CW slot.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("United States Confirmed BAND/MODE: 14 MHz/CW\rUPDATE THE DXCC DATABASE?")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Confirmed, eConfirmed FROM Worked WHERE Band = 14 AND Mode = 'CW'"),
              QStringLiteral("-1,0"));
    // The same card again: nothing to do.
    prompter->clear();
    dxcc(QStringLiteral("B 05/04/24"));
    EXPECT_TRUE(prompts().isEmpty());
    // Card and LoTW on the card-confirmed slot: LoTW is added, the card stays.
    dxcc(QStringLiteral("DV"));
    EXPECT_EQ(prompts().size(), 1);
    // LoTW sets eConfirmed to -1 and leaves the card's Confirmed at -1.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Confirmed, eConfirmed FROM Worked WHERE Band = 14 AND Mode = 'CW'"),
              QStringLiteral("-1,-1"));
}

// Runs the same LoTW confirmation against a card-confirmed slot with NoOverwriteQSLConfirmed set
// to -1 and then to 0.
TEST_F(AwardUpdateTest, KeepDetailsLeavesACardConfirmedSlotAloneForLoTW)
{
    // The seeded slot is code 291, 14 MHz CW, card-confirmed under W1OLD, so the helper's LoTW
    // call finds it.
    open("DXCC.MDB")->exec(QStringLiteral("INSERT INTO Worked VALUES ('United States', 'W1OLD', '2020-01-01', 14, 'CW', -1, 0, 291)"));
    for (const bool keep : {true, false}) {
        SetINIValue(keep ? QStringLiteral("-1") : QStringLiteral("0"), QStringLiteral("NoOverwriteQSLConfirmed"),
                    QStringLiteral("LOGOPTIONS"));
        // Each pass starts from the same row, so the second pass does not see the first pass's
        // LoTW mark or callsign.
        open("DXCC.MDB")->exec(QStringLiteral("UPDATE Worked SET eConfirmed = 0, Callsign = 'W1OLD'"));
        dxcc(QStringLiteral("V"));
        // With the option at -1 only eConfirmed changes and W1OLD stays. With 0 the slot is
        // rewritten with this QSO's call, K1XX.
        EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign, Confirmed, eConfirmed FROM Worked"),
                  keep ? QStringLiteral("W1OLD,-1,-1") : QStringLiteral("K1XX,-1,-1"));
    }
}

// Seeds stored modes that carry a trailing blank and checks which typed modes find an existing
// slot.
TEST_F(AwardUpdateTest, StoredModesMatchByTheirGroup)
{
    open("DXCC.MDB")->exec(QStringLiteral("INSERT INTO Worked VALUES ('X', 'K1A', '2020-01-01', 14, 'FT8 ', 0, 0, 291),"
                                          " ('X', 'K1A', '2020-01-01', 14.5, 'PSK31 ', 0, 0, 291),"
                                          " ('X', 'K1A', '2020-01-01', 7, 'SSB', 0, 0, 291)"));
    struct Case {
        const char* mode;
        double band;
        bool newSlot;
    };
    // FT8 and ft8 on 14 find 'FT8 ' despite case and the blank, PSK on 14 finds a slot, and USB
    // and A3E on 7 find the SSB row. FT4, F* and CW on 14 each open a new slot.
    for (const Case& c : {Case{"FT8", 14, false}, Case{"ft8", 14, false}, Case{"PSK", 14, false},
                          Case{"USB", 7, false}, Case{"A3E", 7, false}, Case{"FT4", 14, true}, Case{"F*", 14, true},
                          Case{"CW", 14, true}}) {
        prompter->clear();
        dxcc(QString(), QString::fromLatin1(c.mode), c.band, true);
        EXPECT_EQ(!prompts().isEmpty(), c.newSlot) << c.mode;
    }
    // The new FT4 slot is stored with its blank; "F*" is stored as typed, not as a pattern.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT '[' || Mode || ']' FROM Worked WHERE Callsign = 'K1XX' ORDER BY rowid"),
              QStringLiteral("[FT4 ]|[F* ]|[CW]"));
}

// Checks the cases in which DXCC asks and writes nothing, or only reports that it cannot.
TEST_F(AwardUpdateTest, DxccGuardsWriteNothing)
{
    double zero = 0;
    RobotState closed;
    QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("K1XX"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(),
                    true, true, zero, {}, closed);
    // A zero entity code with a closed robot gets a message and no row.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Can not Update DXCC Database - no entity code")});
    closed.autoRobot = true;
    prompter->clear();
    // The same zero code with autoRobot set is dropped silently.
    QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("K1XX"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(),
                    true, true, zero, {}, closed);
    EXPECT_TRUE(prompts().isEmpty());
    double code = 291;
    // Even with a valid code 291, an empty call, an empty mode, or a band of 0 or -1 each ask and
    // write nothing.
    for (const auto& [call, mode, band] : std::vector<std::tuple<QString, QString, double>>{
             {"", "CW", 14}, {"K1XX", "", 14}, {"K1XX", "CW", 0}, {"K1XX", "CW", -1}})
        QuickDXCCUpdate(QStringLiteral("X"), call, QDate(2024, 1, 1), band, mode, QString(), true, true, code, {}, closed);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));

    // A quoted callsign from another program is a value, never SQL.
    QuickDXCCUpdate(QStringLiteral("O'Brien \"land\""), QStringLiteral("K1'X\"X"), QDate(2024, 1, 1), 14,
                    QStringLiteral("CW"), QString(), false, true, code, {}, closed);
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Country || Callsign FROM Worked"), QStringLiteral("O'Brien \"land\"K1'X\"X"));

    // A missing register: nothing at all.
    QFile::remove(reg("DXCC.MDB"));
    QuickDXCCUpdate(QStringLiteral("X"), QStringLiteral("K1XX"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(),
                    true, true, zero, {}, closed);
    // No call recreates the removed file.
    EXPECT_FALSE(QFile::exists(reg("DXCC.MDB")));
}

// Covers how the robot state changes DXCC, WAE and WAZ: a No answer, page 2 without Auto, and page
// 1 with Auto and Log All.
TEST_F(AwardUpdateTest, NoStopsTheRobotAndAutomaticRunsWriteWithoutAsking)
{
    RobotState robot;
    robot.command5Caption = QStringLiteral("STOP");
    prompter->answer(QMessageBox::No);
    dxcc(QString(), QStringLiteral("CW"), 14, true, &robot);
    // A No while the caption reads STOP flips it to START and writes no slot.
    EXPECT_EQ(robot.command5Caption, QStringLiteral("START"));
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("0"));

    // Robot page 2 with "Auto" unticked: WAE and WAZ write without asking, DXCC still asks.
    robot.page2Visible = true;
    QList<QColor> lamp;
    // Collects every lamp colour the three following calls set, in order.
    robot.lamp = [&](const QColor& c) { lamp << c; };
    prompter->clear();
    // The same code variable is passed to the WAE call, which stores 230 as its Code.
    double code = 230;
    QuickDXCCUpdate(QStringLiteral("Germany"), QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("CW"),
                    QString(), true, true, code, {}, robot);
    QuickWAEUpdate(QStringLiteral("Germany"), QString(), QStringLiteral("DL1ABC"), 14, QStringLiteral("CW"), QString(),
                   code, {}, robot);
    // The first argument is the zone, 14, which WAZ stores as its Zone.
    QuickWAZUpdate(14, QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(), true, {}, robot);
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompter->shown().at(0).title, QStringLiteral("DXCC DATABASE"));
    EXPECT_EQ(lamp, (QList<QColor>{Qt::red, Qt::cyan}));
    EXPECT_EQ(rows("WAE.MDB", "SELECT Code FROM Worked"), QStringLiteral("230"));
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Zone FROM WAZWorked"), QStringLiteral("14"));

    // "Auto" ticked on page 1 with "Log All": DXCC writes, flashes and logs one robot line.
    RobotState autoRun;
    // Sets autoRobot, page1Visible and logAll together.
    autoRun.autoRobot = autoRun.page1Visible = autoRun.logAll = true;
    prompter->clear();
    QuickDXCCUpdate(QStringLiteral("Germany"), QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 7, QStringLiteral("CW"),
                    QString(), true, true, code, {}, autoRun);
    EXPECT_TRUE(prompts().isEmpty());
    // The silent write leaves a line naming DXCC in LCRlog.txt.
    EXPECT_TRUE(home.read(QStringLiteral("LCRlog.txt")).contains("DXCC"));
}

// With flagQslForAnyNew set, checks which members write the outgoing B mark and which dates they
// store.
TEST_F(AwardUpdateTest, OutgoingQslMarkFollowsEachMembersRule)
{
    RobotState robot;
    robot.flagQslForAnyNew = true;
    QString out;
    double code = 230;
    // Passes ask=false and the LoTW kind V, with an empty entry date and the box out.
    QuickDXCCUpdate(QStringLiteral("Germany"), QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("CW"),
                    QStringLiteral("V"), false, true, code, {QDate(), &out}, robot);
    EXPECT_EQ(out, QString());   // a LoTW kind never marks a card for DXCC
    // A null box pointer with an invalid date: the zone is still stored.
    QuickWAZUpdate(14, QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QStringLiteral("V"), false,
                   {QDate(), nullptr}, robot);   // no box given: nothing to mark
    QuickWAEUpdate(QStringLiteral("Germany"), QString(), QStringLiteral("DL1ABC"), 14, QStringLiteral("CW"),
                   QStringLiteral("V"), code, {QDate(2024, 1, 5), &out}, robot);
    // WAE writes B into the same box that DXCC left empty.
    EXPECT_EQ(out, QStringLiteral("B"));
    // WAE takes the entry window's date; WAZ its QSO date, the window's when valid.
    EXPECT_EQ(rows("WAE.MDB", "SELECT Date, eConfirmed FROM Worked"), QStringLiteral("2024-01-05,-1"));
    // With the window's date invalid, WAZ stores the QSO date 2024-01-01.
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Date FROM WAZWorked"), QStringLiteral("2024-01-01"));
}

// Table test of WAE entity codes: a region name changes the code and the stored name, and entities
// outside Europe write nothing.
TEST_F(AwardUpdateTest, WaeRegionsAndEntitiesOutsideEurope)
{
    struct Case {
        const char* country;
        const char* wae;
        double code;
        double codeAfter;
        const char* stored;   // Code,Country written, or "" for nothing
    };
    // A region adds 1000 to the code, so 248 becomes 1248 and 279 becomes 1279, stored under the
    // region name as given, lower case included. Turkey counts only with European Turkey, and then
    // keeps 390 and its own name. The empty stored text means no row.
    const Case cases[] = {
        {"Italy", "Sicily", 248, 1248, "1248,Sicily"},
        {"Turkey", "", 390, 390, ""},
        {"Turkey", "European Turkey", 390, 390, "390,Turkey"},
        {"United States", "", 291, 291, ""},
        {"Scotland", "shetland islands", 279, 1279, "1279,shetland islands"},
        {"Nowhere", "", 9999, 9999, ""},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty Worked table, so rows() shows only that case's write.
        open("WAE.MDB")->exec(QStringLiteral("DELETE FROM Worked"));
        prompter->clear();
        double code = c.code;
        QuickWAEUpdate(QString::fromLatin1(c.country), QString::fromLatin1(c.wae), QStringLiteral("IT9XYZ"), 14,
                       QStringLiteral("SSB"), QString(), code);
        EXPECT_EQ(code, c.codeAfter) << c.country;
        EXPECT_EQ(rows("WAE.MDB", "SELECT Code, Country FROM Worked"), QString::fromLatin1(c.stored)) << c.country;
        // A question is expected exactly when a row is written.
        EXPECT_EQ(prompts().size(), *c.stored ? 1 : 0) << c.country;
    }
    prompter->clear();
    double code = 248;
    QuickWAEUpdate(QStringLiteral("Italy"), QStringLiteral("Sicily"), QStringLiteral("IT9XYZ"), 14, QStringLiteral("SSB"),
                   QString(), code);
    // The code is set back to 248 before each call because the Sicily call rewrites it to 1248.
    code = 248;
    QuickWAEUpdate(QStringLiteral("Italy"), QStringLiteral("Sicily"), QStringLiteral("IT9XYZ"), 7, QStringLiteral("SSB"),
                   QString(), code);
    code = 248;
    QuickWAEUpdate(QStringLiteral("Italy"), QString(), QStringLiteral("I1AA"), 7, QStringLiteral("SSB"), QString(), code);
    // The second question reads "BAND/MODE:7 MHz" with no blank, unlike the DXCC texts. Plain
    // Italy is a separate entry from Sicily.
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("Sicily  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?"),
                                      QStringLiteral("Sicily  IS NEW BAND/MODE:7 MHz/SSB\rADD TO THE WAE DATABASE?"),
                                      QStringLiteral("Italy  IS ALL TIME NEW ONE\rADD TO THE WAE DATABASE?")}));
    EXPECT_EQ(prompter->shown().at(0).title, QStringLiteral("WAE DATABASE"));
}

// Shows that WAZ keeps slots by the mode as typed, without DXCC's grouping.
TEST_F(AwardUpdateTest, WazSlotsAreTheModeAsEntered)
{
    QuickWAZUpdate(14, QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("USB"), QString(), true);
    // LSB on the same band is a new slot here.
    QuickWAZUpdate(14, QStringLiteral("DL2XYZ"), QDate(2024, 1, 1), 14, QStringLiteral("LSB"), QString(), true);
    // usb with LoTW kind V finds the USB slot case-insensitively and rewrites it with DL2XYZ, usb
    // and eConfirmed -1.
    QuickWAZUpdate(14, QStringLiteral("DL2XYZ"), QDate(2024, 1, 1), 14, QStringLiteral("usb"), QStringLiteral("V"), true);
    // Zone 0 asks and writes nothing.
    QuickWAZUpdate(0, QStringLiteral("DL2XYZ"), QDate(2024, 1, 1), 14, QStringLiteral("usb"), QString(), true);
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("ZONE 14  IS ALL TIME NEW ONE\rADD TO THE WAZ DATABASE?"),
                                      QStringLiteral("ZONE 14  IS NEW BAND/MODE: 14MHz/LSB\rADD TO THE WAZ DATABASE?"),
                                      QStringLiteral("ZONE 14  eConfirmed LoTW BAND/MODE: 14 MHz/usb\rUPDATE THE WAZ DATABASE?")}));
    EXPECT_EQ(rows("WAZ.MDB", "SELECT Zone, Callsign, Mode, eConfirmed FROM WAZWorked ORDER BY rowid"),
              QStringLiteral("14,DL2XYZ,usb,-1|14,DL2XYZ,LSB,0"));
    // Reports the last zone written, 14.
    EXPECT_EQ(WAZLastZone(), QStringLiteral("14"));
    // Cancel stops the robot; No does not.
    RobotState robot;
    robot.command5Caption = QStringLiteral("STOP");
    prompter->answer(QMessageBox::No);
    QuickWAZUpdate(15, QStringLiteral("UA9AA"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(), true, {}, robot);
    // No leaves the robot's STOP caption as it was.
    EXPECT_EQ(robot.command5Caption, QStringLiteral("STOP"));
    prompter->answer(QMessageBox::Cancel);
    QuickWAZUpdate(15, QStringLiteral("UA9AA"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(), true, {}, robot);
    EXPECT_EQ(robot.command5Caption, QStringLiteral("START"));
    // Neither answer writes the zone 15 slot.
    EXPECT_EQ(rows("WAZ.MDB", "SELECT COUNT(*) FROM WAZWorked WHERE Zone = 15"), QStringLiteral("0"));
}

// Covers registers in an older layout, where Code comes before Date, with the table empty and with
// a row in it, and then a file that is no database.
TEST_F(AwardUpdateTest, OldRegistersAreReplacedWhenEmptyAndKeptOtherwise)
{
    // Builds the old register from the LOG.TPL template and makes the copy readable and writable
    // by its owner before creating the old Worked table in it.
    const auto makeOld = [&](bool withRow) {
        QFile::remove(reg("DXCC.MDB"));
        QFile::copy(home.file(QStringLiteral("TPL/LOG.TPL")), reg("DXCC.MDB"));
        QFile::setPermissions(reg("DXCC.MDB"), QFile::ReadOwner | QFile::WriteOwner);
        auto db = open("DXCC.MDB");
        db->exec(QStringLiteral("CREATE TABLE Worked (Country VARCHAR(50), Callsign VARCHAR(15), Code INTEGER, Date DATETIME,"
                                " Band SINGLE, Mode VARCHAR(10), Confirmed YESNO, eConfirmed YESNO)"));
        if (withRow)
            db->exec(QStringLiteral("INSERT INTO Worked (Country, Code) VALUES ('Kept', 1)"));
    };
    makeOld(false);
    dxcc(QString());
    // An empty old register is replaced: the slot is written in the new layout and a DXCC list
    // table now exists.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign FROM Worked"), QStringLiteral("K1XX"));
    EXPECT_TRUE(open("DXCC.MDB")->tableExists(QStringLiteral("DXCC")));

    makeOld(true);
    prompter->clear();
    dxcc(QString());
    // A register with rows is only reported, and its Kept row stays.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("YOUR DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance/ Update DXCC DATABASE")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Country FROM Worked"), QStringLiteral("Kept"));

    // A damaged register is logged and left as it is.
    setErrorLoggingOn(true);
    // The written path is under K1ABC, the same folder the fixture's registers use.
    home.write(QStringLiteral("Logs/K1ABC/WAZ.MDB"), "not a database");
    QuickWAZUpdate(14, QStringLiteral("DL1ABC"), QDate(2024, 1, 1), 14, QStringLiteral("CW"), QString(), true);
    EXPECT_TRUE(home.read(QStringLiteral("Errorlog.txt")).contains("Sub_QuickWAZUpdate"));
    // The logged error names Sub_QuickWAZUpdate, and the damaged bytes stay exactly as written.
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/WAZ.MDB")), QByteArray("not a database"));
    setErrorLoggingOn(false);
}

} // namespace

namespace {

// With WAE.MDB removed, the folder check's follow-ups disable and untick chkWAE. chkDXCC keeps its
// tick. chkWAZ, never set in the map, still reads as enabled.
TEST_F(AwardUpdateTest, AwardFolderCheckReachesTheRobotBoxes)
{
    QFile::remove(reg("WAE.MDB"));
    RobotState robot;
    robot.checkBoxes[QStringLiteral("chkWAE")].checked = true;
    robot.checkBoxes[QStringLiteral("chkDXCC")].checked = true;
    applyRobotFollowUps(robot, CheckValidDatabase(QStringLiteral("K1ABC")).followUps);
    EXPECT_FALSE(robot.checkBoxes.value(QStringLiteral("chkWAE")).enabled);
    EXPECT_FALSE(robot.checkBoxes.value(QStringLiteral("chkWAE")).checked);
    EXPECT_TRUE(robot.checkBoxes.value(QStringLiteral("chkDXCC")).enabled);
    EXPECT_TRUE(robot.checkBoxes.value(QStringLiteral("chkDXCC")).checked);
    EXPECT_TRUE(robot.checkBoxes.value(QStringLiteral("chkWAZ")).enabled);
}

} // namespace
