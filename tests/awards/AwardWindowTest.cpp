/*
 * Opens the DXCC and WAE award windows over the fixture's registers and works them as an operator
 * would, through toolbar buttons, the band and mode boxes and heading clicks. The count lines and
 * worked grid are then compared with counts taken from the file itself. Other tests cover repairs
 * made when a window opens, a register changed under an open window, ADIF export, the pure cell
 * and pop-up text helpers, and the DXCC pop-up's timer, stored position and sizing. SetUp seeds
 * four DXCC slots that every window test counts against. count() runs its SQL straight on
 * DXCC.MDB, so the expected figures follow whatever list the register holds.
 */
#include "AwardFixture.h"
#include "awards/AwardCommands.h"
#include "awards/AwardView.h"
#include "awards/AwardWindow.h"
#include "awards/PopDXCC.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "convert/ModeTable.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace qv;

namespace {

// The operator types a choice into a box and presses Enter.
void choose(QComboBox* box, const QString& text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    // Backspace over the selection empties the editable box, so the typed text replaces the old
    // choice; Return then commits it.
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
}

// Clicks the middle of one header section: its viewport position plus half its size, at half the
// header's height.
void clickHeading(QTableView* grid, int section)
{
    QHeaderView* h = grid->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
}

class AwardWindowTest : public test::AwardFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that DXCC.MDB exists before the slots are inserted.
        AwardFixture::SetUp();
        // Entity 1 with a card-confirmed 20 m SSB slot and an unconfirmed 20 m CW
        // slot; 230 with an FT8 slot; a slot of an entity the list lacks.
        open("DXCC.MDB")->exec(QStringLiteral(
            "INSERT INTO Worked VALUES ('CANADA', 'VE1AA', '2024-01-02', 14, 'SSB', -1, 0, 1),"
            " ('CANADA', 'VE1BB', '2024-01-03', 14, 'CW', 0, 0, 1),"
            " ('GERMANY', 'DL1ABC', '2024-01-04', 7, 'FT8 ', 0, -1, 230),"
            " ('NOWHERE', 'X0X', '2024-01-05', 7, 'CW', 0, 0, 0)"));
    }
    // What the count lines must say, worked out on the file itself.
    int count(const QString& sql)
    {
        // Opens a fresh connection for each count, so the figure reflects the file at that moment.
        return open("DXCC.MDB")->scalar(sql).toInt();
    }
};

TEST_F(AwardWindowTest, ViewsGiveTheCountsTheFileHolds)
{
    AwardWindow w(dxccWindowKind(), nullptr);
    ASSERT_TRUE(w.open());
    const int current = count(QStringLiteral("SELECT COUNT(*) FROM DXCC WHERE Status = 'DXCC'"));
    // The first count line reads "DXCC  all N", where N is the number of list rows with status
    // DXCC.
    EXPECT_EQ(w.lblinfo()->text(), QStringLiteral("DXCC  all %1").arg(current));
    // "List: 4" is the four seeded slots, with no filter, band or mode applied.
    EXPECT_EQ(w.lblinfo2()->text(), QStringLiteral(" List: 4  Filter: all   Band: >0 MHz  Mode: * Sort: Country, Band"));

    struct Case {
        int button;
        const char* listCount;
        int worked;
    };
    // For each button, the count line must end with the SQL figure and the grid must hold the
    // given number of slots. For example, button 10 shows VE1AA by card and DL1ABC by eConfirmed,
    // 2 slots over entities 1 and 230.
    const Case cases[] = {
        {9, "SELECT COUNT(*) FROM DXCC WHERE Status = 'DXCC' AND Code IN (1, 230)", 3},
        {10, "SELECT COUNT(*) FROM DXCC WHERE Code IN (1, 230)", 2},
        {11, "SELECT COUNT(*) FROM DXCC WHERE Code = 1", 1},
        {14, "SELECT COUNT(*) FROM DXCC WHERE Code = 230", 1},
        {15, "SELECT 0", 0},
        {16, "SELECT COUNT(*) FROM DXCC WHERE Status = 'DXCC' AND Code NOT IN (1, 230)", 1},
    };
    for (const Case& c : cases) {
        w.Toolbar1_ButtonClick(c.button);
        EXPECT_TRUE(w.lblinfo()->text().endsWith(QString::number(count(QString::fromLatin1(c.listCount)))))
            << c.button << " " << w.lblinfo()->text().toStdString();
        EXPECT_EQ(w.workedModel()->recordCount(), c.worked) << c.button;
        // The List figure on the second line follows the worked grid's count.
        EXPECT_TRUE(w.lblinfo2()->text().startsWith(QStringLiteral(" List: %1 ").arg(c.worked))) << c.button;
    }

    // CW on all bands: entity 1 has an unconfirmed CW slot and no confirmed CW slot.
    choose(w.ComboMode(), QStringLiteral("CW"));
    // With CW chosen, button 15 leaves only VE1BB.
    w.Toolbar1_ButtonClick(15);
    EXPECT_EQ(w.workedModel()->recordCount(), 1);
    EXPECT_EQ(w.workedModel()->value(0, QStringLiteral("Callsign")).toString(), QStringLiteral("VE1BB"));

    // DIGI MODES keeps the modes stored with a blank.
    choose(w.ComboMode(), QStringLiteral("DIGI MODES"));
    // Only the 230 'FT8 ' slot is stored with a trailing blank, so button 9 shows that one slot.
    w.Toolbar1_ButtonClick(9);
    EXPECT_EQ(w.workedModel()->recordCount(), 1);
    EXPECT_EQ(w.workedModel()->value(0, QStringLiteral("Code")).toInt(), 230);

    // A band: its limits, and the band part of the count line.
    choose(w.ComboMode(), QStringLiteral("ALL MODES"));
    // On 14 MHz only VE1AA and VE1BB remain, and the band part reads "= 14 MHz".
    choose(w.ComboBand(), QStringLiteral("14"));
    EXPECT_TRUE(w.lblinfo2()->text().contains(QStringLiteral("  Band: = 14 MHz  Mode: * Sort: "))) << w.lblinfo2()->text().toStdString();
    EXPECT_EQ(w.workedModel()->recordCount(), 2);
}

// Each heading click moves the previous first sort key to second place: "Country, Band" becomes
// "Date, Country" and then "Band, Date".
TEST_F(AwardWindowTest, HeadingClicksChainTheWorkedSort)
{
    AwardWindow w(dxccWindowKind(), nullptr);
    ASSERT_TRUE(w.open());
    // The window is shown and exposed so the header has real section positions to click.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const int date = w.workedModel()->fieldIndex(QStringLiteral("Date"));
    clickHeading(w.DBGrid2(), date);
    EXPECT_TRUE(w.lblinfo2()->text().endsWith(QStringLiteral("Sort: Date, Country")));
    // Sorted by date, the earliest seeded slot, VE1AA on 2024-01-02, comes first.
    EXPECT_EQ(w.workedModel()->value(0, QStringLiteral("Callsign")).toString(), QStringLiteral("VE1AA"));
    clickHeading(w.DBGrid2(), w.workedModel()->fieldIndex(QStringLiteral("Band")));
    EXPECT_TRUE(w.lblinfo2()->text().endsWith(QStringLiteral("Sort: Band, Date")));
    // A heading that is not a column of the table changes nothing.
    AwardViewState s(dxccWindowKind());
    s.workedColumns = {"Country", "Band"};
    // A sort name that is not among workedColumns is refused and returns false.
    EXPECT_FALSE(s.sortWorked(QStringLiteral("Band; DROP TABLE Worked")));
}

TEST_F(AwardWindowTest, MissingRegisterSaysSoAndOpensNothing)
{
    QFile::remove(reg("WAE.MDB"));
    AwardWindow w(waeWindowKind(), nullptr);
    EXPECT_FALSE(w.open());
    ASSERT_EQ(prompts().size(), 1);
    // The prompt begins with the missing file's name followed by the path it looked in.
    EXPECT_TRUE(prompts().at(0).startsWith(QStringLiteral("WAE.MDB database file not available in path ")));
}

// Seeds a WAE list with code 167 missing and two extra entries, with a slot for each, then opens
// the window twice.
TEST_F(AwardWindowTest, WaeOpeningCorrectsTheRegisterOnce)
{
    auto db = open("WAE.MDB");
    db->exec(QStringLiteral("DELETE FROM WAE WHERE Code = 167"));
    db->exec(QStringLiteral("INSERT INTO WAE VALUES ('Sov Base', 'ZC4', 'WAE', 283, 20), ('Tromelin Is', 'FT/T', 'WAE', 433, 0)"));
    db->exec(QStringLiteral("INSERT INTO Worked VALUES ('Sov Base', 'ZC4A', '2024-01-01', 14, 'CW', 0, 0, 283),"
                            " ('Tromelin Is', 'FT5T', '2024-01-01', 14, 'CW', 0, 0, 433)"));
    // Closes this connection before the window opens the same file.
    db.reset();
    for (int i = 0; i < 2; ++i) {
        AwardWindow w(waeWindowKind(), nullptr);
        ASSERT_TRUE(w.open());
    }
    // Code 167 is back exactly once after two openings, and code 283 is gone.
    EXPECT_EQ(rows("WAE.MDB", "SELECT COUNT(*) FROM WAE WHERE Code = 167"), QStringLiteral("1"));
    EXPECT_EQ(rows("WAE.MDB", "SELECT COUNT(*) FROM WAE WHERE Code = 283"), QStringLiteral("0"));
    // Only one slot remains, the Tromelin one, now stored as "Tromelin I" with code 334.
    EXPECT_EQ(rows("WAE.MDB", "SELECT Country, Code FROM Worked"), QStringLiteral("Tromelin I,334"));
}

// The register under an open window changed by another hand: a slot table of
// an older layout (no eConfirmed) and then a damaged file each get the
// window's answer on the next view, and nothing is written.
TEST_F(AwardWindowTest, WorkedGridErrorsOfAnOldOrDamagedRegisterAreAnswered)
{
    AwardWindow w(dxccWindowKind(), nullptr);
    ASSERT_TRUE(w.open());
    // Drops whatever prompts opening the window produced.
    prompter->clear();
    {
        auto db = open("DXCC.MDB");
        db->exec(QStringLiteral("DROP TABLE Worked"));
        db->exec(QStringLiteral("CREATE TABLE Worked (Country VARCHAR(30), Callsign VARCHAR(15), Date DATETIME, Band DOUBLE,"
                                " Mode VARCHAR(10), Confirmed YESNO, Code INTEGER)"));
        db->exec(QStringLiteral("INSERT INTO Worked VALUES ('Canada', 'VE1AA', '2024-01-02', 14, 'CW', 0, 1)"));
    }
    w.Toolbar1_ButtonClick(13);   // eConfirmed
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance/File Maintenance - UPDATE DXCC DATABASE")});
    // The old-layout slot is left unchanged.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign FROM Worked"), QStringLiteral("VE1AA"));

    prompter->clear();
    const QByteArray damaged("this is no database any more");
    home.write(QStringLiteral("Logs/K1ABC/DXCC.MDB"), damaged);
    w.Toolbar1_ButtonClick(9);    // Worked
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("DXCC DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                                    "Menu/File/Maintenance/File Maintenance - REPAIR")});
    // The damaged file keeps its bytes exactly.
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/DXCC.MDB")), damaged);
}

// A DXCC list holding an entry the template lacks is replaced from the template, and the Worked
// slots are kept.
TEST_F(AwardWindowTest, OldDxccListIsReplacedFromItsTemplate)
{
    auto db = open("DXCC.MDB");
    db->exec(QStringLiteral("DELETE FROM DXCC"));
    db->exec(QStringLiteral("INSERT INTO DXCC VALUES ('Old', 'FT2Z', 'DXCC', 999, 0)"));
    db.reset();
    AwardWindow w(dxccWindowKind(), nullptr);
    ASSERT_TRUE(w.open());
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("DXCC Update Completed")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM DXCC WHERE Prefix = 'FT2Z'"), QStringLiteral("0"));
    // All four seeded slots survive the list's replacement.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("4"));
    // A current list is left alone, silently.
    prompter->clear();
    AwardWindow again(dxccWindowKind(), nullptr);
    ASSERT_TRUE(again.open());
    // The list the first window wrote does not trigger a second replacement.
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(AwardWindowTest, AdifForTheOnlineApplicationFromTheViewOnScreen)
{
    // The operator callsign appears as CALL in the file header.
    userConfig().identity.OperatorCallsign = QStringLiteral("G4TST");
    ASSERT_TRUE(LoadModeTable());   // as the entry window's load does
    AwardWindow w(dxccWindowKind(), nullptr);
    ASSERT_TRUE(w.open());
    w.Toolbar1_ButtonClick(10);   // any confirmed
    prompter->clear();
    // The Yes answers the export's first question. Two prompts follow: that question and the
    // report.
    prompter->answer(QMessageBox::Yes);
    w.Toolbar1_ButtonClick(20);
    ASSERT_EQ(prompts().size(), 2);
    // Of the two exported slots, DL1ABC is only eConfirmed, hence "NOT QSL confimed = 1".
    EXPECT_EQ(prompts().at(1), QStringLiteral("Some of the QSO in the filer were NOT QSL CONFIRMED - DID YOU FILTER YOUR FILE CORRECTLY?\r\n"
                                              "Exported:  DXCC QSO LIST ADIF QSO# 2  + NOT QSL confimed = 1\r\n"
                                              "File: ")
                                  + home.file(QStringLiteral("Output/DXCC_OLA.ADI")));
    const QByteArray file = home.read(QStringLiteral("Output/DXCC_OLA.ADI"));
    const QList<QByteArray> lines = file.split('\n');
    // RECORDS gives the record count, 2, and the header ends with the operator call before EOH.
    EXPECT_TRUE(file.contains("\r\nRECORDS: 2\r\n\r\nCALL G4TST\r\n\r\n<EOH>\r\n\r\n"));
    EXPECT_TRUE(file.contains("<CALL:5>VE1AA\t<QSO_DATE:8>20240102\t<BAND:3>20m\t<MODE:3>SSB\t<DXCC:1>1\t<EOR>\r\n\r\n"));
    // Band 7 becomes 40m and the stored 'FT8 ' is written as FT8 with length 3. The DXCC field
    // carries the entity code, 230.
    EXPECT_TRUE(file.contains("<CALL:6>DL1ABC\t<QSO_DATE:8>20240104\t<BAND:3>40m\t<MODE:3>FT8\t<DXCC:3>230\t<EOR>\r\n"));

    // The card-confirmed view alone: only the count and the file.
    w.Toolbar1_ButtonClick(11);
    prompter->clear();
    prompter->answer(QMessageBox::Yes);
    w.Toolbar1_ButtonClick(20);
    EXPECT_EQ(prompts().at(1), QStringLiteral("Exported:  DXCC QSO LIST ADIF QSO# 1\r\nFile: ") + home.file(QStringLiteral("Output/DXCC_OLA.ADI")));
}

// Table test of the grid's cell checks: each edit yields the converted value, or the old value
// when the text is refused. Results are compared through toString.
TEST(AwardCellChecks, TableOfEdits)
{
    struct Case {
        bool list;
        int column;
        const char* text;
        QVariant expected;
    };
    const QVariant old = QStringLiteral("OLD");
    // Column 0 of the list is title-cased and cut to 30 characters, and column 1 to 5 upper-case
    // characters. In the worked grid, 31/02/2024 is refused, "14,1" reads as 14.1, "maybe" gives
    // false, and "abc" in column 7 gives 0.
    const Case cases[] = {
        {true, 0, "united STATES of america and more words here", QStringLiteral("United States Of America And M")},
        {true, 0, "", old},
        {true, 1, "ve1abcdef", QStringLiteral("VE1AB")},
        {true, 2, "deleted", QStringLiteral("DELETED")},
        {true, 2, "WAE", old},
        {true, 3, "12x", old},
        {true, 3, "12", qlonglong(12)},
        {false, 1, "dl1abc/p", QStringLiteral("DL1ABC/P")},
        {false, 2, "31/02/2024", old},
        {false, 2, "", old},
        {false, 3, "14,1", 14.1},
        {false, 3, "x", old},
        {false, 5, "yes", true},
        {false, 6, "maybe", false},
        {false, 7, "abc", 0},
    };
    for (const Case& c : cases) {
        const QVariant got = c.list ? checkListCell(dxccWindowKind(), c.column, QString::fromLatin1(c.text), old)
                                    : checkWorkedCell(c.column, QString::fromLatin1(c.text), old);
        EXPECT_EQ(got.toString(), c.expected.toString()) << c.column << " " << c.text;
    }
    EXPECT_EQ(deleteSlotQuestion(QStringLiteral("DL1ABC")),
              QStringLiteral("You are about to delete  DL1ABC  from the database\rThis QSO will NOT be deleted from the LOG"));
    bool clear = false;
    // Error 6159 gets its own text and leaves the clear flag false.
    EXPECT_EQ(gridErrorMessage(6159, false, &clear), QStringLiteral("Error 6159 Multiple deletion NOT allowed"));
    EXPECT_FALSE(clear);
    // With true passed, 6147 sets clear.
    EXPECT_EQ(gridErrorMessage(6147, true, &clear), QStringLiteral("Data too long for field or wrong data type or wrong data type"));
    EXPECT_TRUE(clear);
    // 16389 yields an empty message.
    EXPECT_EQ(gridErrorMessage(16389, false, &clear), QString());
}

TEST(PopDxccContent, GoldenTexts)
{
    // Without slots the text is the name followed by "NOT BEEN WORKED". An empty name gives " NOT
    // FOUND".
    EXPECT_EQ(popDxccContent(QStringLiteral("Canada"), {}).text, QStringLiteral("Canada NOT BEEN WORKED|\r\n"));
    EXPECT_EQ(popDxccContent(QString(), {}).text, QStringLiteral(" NOT FOUND|\r\n"));
    const PopContent two = popDxccContent(QStringLiteral("Canada"), {{7, QStringLiteral("FT8 "), false, false, {}},
                                                                    {14, QStringLiteral("CW"), true, false, {}}});
    // Each row right-aligns the band in seven characters, then "  MHz    - ", the mode, and C for
    // a card-confirmed slot.
    EXPECT_EQ(two.text, QStringLiteral("WORKED Canada|\r\n      7  MHz    - \tFT8 \t\r\n     14  MHz    - \tCW\tC\r\n"));
    EXPECT_EQ(two.width, 3450);
    EXPECT_EQ(two.height, 1200);
    struct Case {
        int rows;
        double width, height;
        int secondColumnLines;
    };
    // The first column takes 16 rows and the rest go to a second column: 17 rows give 1 line there
    // and 40 give 24. The width grows from 6800 to 7100.
    for (const Case& c : {Case{17, 6800, 4000, 1}, Case{40, 7100, 4000, 24}}) {
        QList<PopSlot> slots;
        for (int i = 0; i < c.rows; ++i)
            slots.append({double(i + 1), QStringLiteral("CW"), i % 2 == 0, i % 3 == 0, QStringLiteral("Mars")});
        const PopContent p = popDxccContent(QString(), slots);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // The whole text as the pop-up gets it, against its golden file.
        QFile golden(QStringLiteral(QV_TEST_DATA_DIR "/PopDXCC_%1.txt").arg(c.rows));
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << c.rows;
        EXPECT_EQ(p.text, QString::fromLatin1(golden.readAll())) << c.rows;
        const QStringList parts = p.text.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 3);
        EXPECT_EQ(parts.at(0), QStringLiteral("WORKED Mars"));
        // The title, the first column and the second column are the three '|'-separated parts.
        EXPECT_EQ(parts.at(1).count(QStringLiteral("MHz")), 16);
        EXPECT_EQ(parts.at(2).count(QStringLiteral("MHz")), c.secondColumnLines);
    }
    // Band 0.136 keeps its decimals. The second flag adds V, after C when both flags are set.
    EXPECT_TRUE(popDxccContent(QStringLiteral("X"), {{0.136, QStringLiteral("CW"), true, true, {}}}).text.contains(
        QStringLiteral("  0.136  MHz    - \tCW\tCV")));
    EXPECT_TRUE(popDxccContent(QStringLiteral("X"), {{1296, QStringLiteral("CW"), false, true, {}}}).text.contains(
        QStringLiteral("   1296  MHz    - \tCW\tV")));
}

TEST_F(AwardWindowTest, PopUpListsTheSlotsAndClosesAfterFifteenSeconds)
{
    // The call from LOG fills the shared pop-up with Canada's slots and leaves its timer stopped.
    DXCCheckall2(1, QStringLiteral("Canada"), QStringLiteral("LOG"));
    PopDxccWindow* w = PopDxccWindow::shared();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("WORKED Canada"));
    EXPECT_TRUE(w->column(0).contains(QStringLiteral("CW\t")));
    EXPECT_FALSE(w->Timer1()->isActive());   // from the entry window it stays
    DXCCheckall2(77, QStringLiteral("Nowhere"), QStringLiteral("LOG"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Nowhere NOT BEEN WORKED"));
    // The not-worked Nowhere view starts the 15000 ms timer.
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 15000);
    // The pop-up is a shared instance, so it is closed before the next test.
    w->close();
}

} // namespace

namespace {

using qv::Twips;

TEST_F(AwardWindowTest, PopUpReopensWhereTheOperatorLeftIt)
{
    // No stored position: where the window's design puts it.
    ASSERT_TRUE(GetINIValue(QStringLiteral("PopDXCCWindow_left"), QStringLiteral("LOGPAGEVIEW")).isEmpty());
    // Constructed with nothing stored, the window sits at its design position, which is kept for
    // the comparisons below.
    auto* first = new PopDxccWindow;
    const QPoint design = first->pos();
    first->showText(QStringLiteral("WORKED X|") + QStringLiteral("\r\n  14 MHz"), 1500, 3450, true);
    EXPECT_EQ(first->pos(), design);
    first->move(Twips::toPixels(3000), Twips::toPixels(2100));
    // Closed by its 15 s timer, the position goes into LOGPAGEVIEW.
    first->Timer1()->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([first] { return !first->isVisible(); }, 10000));
    // The stored value is the twips of the pixel position, since converting 3000 twips to pixels
    // and back need not give 3000.
    EXPECT_EQ(GetINIValue(QStringLiteral("PopDXCCWindow_left"), QStringLiteral("LOGPAGEVIEW")),
              QString::number(Twips::fromPixels(Twips::toPixels(3000))));
    EXPECT_EQ(GetINIValue(QStringLiteral("PopDXCCWindow_top"), QStringLiteral("LOGPAGEVIEW")),
              QString::number(Twips::fromPixels(Twips::toPixels(2100))));
    delete first;
    PopDxccWindow second;
    // A window constructed after the store opens at the saved position.
    EXPECT_EQ(second.pos(), QPoint(Twips::toPixels(3000), Twips::toPixels(2100)));
    // Only the top stored: the left stays where the design has it.
    SetINIValue(QString(), QStringLiteral("PopDXCCWindow_left"), QStringLiteral("LOGPAGEVIEW"));
    PopDxccWindow third;
    EXPECT_EQ(third.pos(), QPoint(design.x(), Twips::toPixels(2100)));
}

// The pop-up is as large as its rows: every row and its C and V marks in
// view, nothing to scroll, for one column and for two.
TEST_F(AwardWindowTest, PopUpIsSizedToItsRowsWithNothingToScroll)
{
    // One slot, 17 slots, which puts one row in the second column, and 40 slots, which fill both
    // columns.
    for (int n : {1, 17, 40}) {
        QList<PopSlot> slots;
        for (int i = 0; i < n; ++i)
            slots.append({1.8 + i, i % 2 ? QStringLiteral("PSK125RC10 ") : QStringLiteral("CW"), true, true, {}});
        const PopContent c = popDxccContent(QStringLiteral("Fed. Rep. of Germany"), slots);
        PopDxccWindow w;
        w.showText(c.text, c.height, c.width, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        int rows = 0;
        for (int i = 0; i < 2; ++i) {
            // The 1-slot case has no second column to check.
            if (!w.columnVisible(i))
                continue;
            auto* box = w.findChild<QTextEdit*>(QStringLiteral("txtDisplay_%1").arg(i));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(w.rect().contains(box->geometry())) << n << " column " << i;
            // A scroll bar maximum of 0 means the box has nothing to scroll.
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << n << " column " << i;
            EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << n << " column " << i;
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
                if (!b.text().contains(QStringLiteral("MHz")))
                    continue;
                ++rows;
                QTextCursor end(b);
                end.movePosition(QTextCursor::EndOfBlock);
                // The cursor rectangle at the end of the row lying inside the viewport shows that
                // the row's last character, the V mark, is visible.
                EXPECT_TRUE(box->viewport()->rect().contains(box->cursorRect(end)))
                    << n << " slots: row \"" << b.text().toStdString() << "\" cut off";
                EXPECT_TRUE(b.text().endsWith(QStringLiteral("CV")));
            }
        }
        // Rows are counted across both columns, so they must add up to the slots given.
        EXPECT_EQ(rows, n);
        w.close();
    }
}

// The band and mode boxes stay in the window at every width, beside the
// toolbar whose buttons give way first.
TEST_F(AwardWindowTest, BandAndModeBoxesStayInViewAtEveryWidth)
{
    // Checks both window kinds, narrowing each from 1836 to 640 pixels wide.
    for (const AwardWindowKind* kind : {&dxccWindowKind(), &waeWindowKind()}) {
        AwardWindow w(*kind, nullptr);
        ASSERT_TRUE(w.open());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        for (int width : {1836, 1600, 1280, 1000, 800, 640}) {
            w.resize(width, 600);
            // Lets the layout handle the resize before the boxes are measured.
            QApplication::processEvents();
            for (QComboBox* box : {w.ComboBand(), w.ComboMode()}) {
                EXPECT_TRUE(box->isVisible()) << box->objectName().toStdString() << " at " << width;
                // The box's rectangle in window coordinates, so it can be compared with the
                // window's own rectangle.
                const QRect at(box->mapTo(&w, QPoint(0, 0)), box->size());
                EXPECT_TRUE(w.rect().contains(at)) << box->objectName().toStdString() << " at " << width;
                // A box kept in view must not be squeezed below its minimum size hint.
                EXPECT_GE(box->width(), box->minimumSizeHint().width()) << box->objectName().toStdString() << " at " << width;
            }
        }
        w.close();
    }
}

} // namespace
