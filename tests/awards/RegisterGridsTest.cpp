// The island, US county and WAB registers: their queries against the register
// files, their cell rules, and on the real frame, opened from the Database menu
// with the mouse: the sixteen island programmes, the county filters and the WAB
// entry frame with its books.
#include "AwardFixture.h"

#include "awards/registers/CountyRegister.h"
#include "awards/registers/IslandRegister.h"
#include "awards/registers/WabRegister.h"
#include "awards/windows/RegisterGridWindow.h"
#include "awards/windows/WabEntryFrame.h"
#include "mainwindow/LogMdi.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QFile>
#include <QProcess>

using namespace qv;

namespace {

// The first column of every row of a register query, joined with "|".
QString keys(const DatabasePtr& db, const GridSql& s, int column = 1)
{
    // Runs the register query with its bound values. The column counts from zero, so the default
    // reads the second value of each row, and the county test passes 2.
    QSqlQuery q = db->exec(s.text, s.binds);
    QStringList out;
    while (q.next())
        out << q.value(column).toString();
    // No rows give an empty string, which the tables below use for an empty result.
    return out.join(QLatin1Char('|'));
}

// '@' marks fill from the right: a missing character leaves a space ('C01' in '@@-@@' gives '
// C-01') and extra characters go in front ('ME001L' in '@@-@@@' gives 'ME0-01L'). A leading '!'
// fills from the left instead, so '5' in '!DIB-@@' gives 'DIB-5 ', and '&' takes one character
// ('E123' gives 'E-123').
TEST(IslandReferenceFormat, PlaceholdersFillFromTheRightUnlessMarked)
{
    struct Case {
        const char* format;
        const char* text;
        const char* shown;
    } const cases[] = {
        {"@@-@@", "CL01", "CL-01"},     {"@@-@@@", "SA001", "SA-001"},   {"@@-@@", "C01", " C-01"},
        {"@@-@@@", "ME001L", "ME0-01L"}, {"@@-@@-@@", "RR0101", "RR-01-01"}, {"!&-@@@", "E123", "E-123"},
        {"!&-@@@", "", ""},             {"!DIB-@@", "05", "DIB-05"},     {"!DIB-@@", "5", "DIB-5 "},
        {"@-@@", "N01", "N-01"},        {"@@@-@@", "VEN01", "VEN-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatWithPlaceholders(QString::fromLatin1(c.format), QString::fromLatin1(c.text)), QString::fromLatin1(c.shown))
            << c.format << " " << c.text;
}

// The lookup ignores case and answers only for the listed codes, so empty text, table names and
// text carrying SQL all give null. A caption is the code with its own suffix when it has one, else
// 'Islands CODE Database', as the frame test rebuilds it.
TEST(IslandProgrammes, OnlyTheSixteenCodesAreTables)
{
    EXPECT_EQ(islandProgrammes().size(), 16);
    ASSERT_NE(findIslandProgramme(QStringLiteral("iosa")), nullptr);
    EXPECT_STREQ(findIslandProgramme(QStringLiteral("iosa"))->code, "IOSA");
    for (const char* bad : {"", "X]; DROP TABLE IOSA", "IOSA;", "Configure", "sqlite_master"})
        EXPECT_EQ(findIslandProgramme(QString::fromLatin1(bad)), nullptr) << bad;
    IslandRegisterLogic spia(*findIslandProgramme(QStringLiteral("SPIA")));
    EXPECT_EQ(spia.caption(), QStringLiteral("Islands SPIA Database"));
    IslandRegisterLogic rrc(*findIslandProgramme(QStringLiteral("RRC")));
    EXPECT_EQ(rrc.caption(), QStringLiteral("RRC - Russian Islands Database"));
    // RRC carries 24 regions, the first RR01; a window's region box shows these plus its ALL
    // entry.
    EXPECT_EQ(rrc.programme().regions.size(), 24);
    EXPECT_EQ(rrc.programme().regions.first(), QStringLiteral("RR01"));
}

// Runs queries and cell rules straight on register files opened by the award fixture, with no
// window.
class RegisterGridQueries : public test::AwardFixture {};

TEST_F(RegisterGridQueries, IslandFiltersRegionsAndSorts)
{
    auto db = open("ISLANDS.MDB");
    // CL01 becomes worked and confirmed (-1), NH01 worked but not confirmed, and CL02 stays
    // wanted, so each filter below picks a different set.
    db->exec(QStringLiteral("UPDATE IOSA SET Callsign = 'GM3ABC', Band = 14, Confirmed = -1 WHERE REF = 'CL01'"));
    db->exec(QStringLiteral("UPDATE IOSA SET Callsign = 'GM4XYZ', Band = 7, Confirmed = 0 WHERE REF = 'NH01'"));
    IslandRegisterLogic s(*findIslandProgramme(QStringLiteral("IOSA")));
    // The logic is given the table's column names; the sort check at the end refuses a name that
    // is not among them.
    s.columns = db->columnNames(QStringLiteral("IOSA"));
    struct Case {
        const char* filter;
        const char* region;
        const char* refs;
        const char* line;
    } const cases[] = {
        {"ALL", "ALL", "CL01|CL02|NH01", "IOSA Islands FROM ALL: 3"},
        {"Worked", "ALL", "CL01|NH01", "IOSA Islands FROM ALL: 2"},
        {"Confirmed", "ALL", "CL01", "IOSA Islands FROM ALL: 1"},
        {"Worked/Not Confirmed", "ALL", "NH01", "IOSA Islands FROM ALL: 1"},
        {"Wanted", "ALL", "CL02", "IOSA Islands FROM ALL: 1"},
        {"ALL", "CL", "CL01|CL02", "IOSA Islands FROM CL: 2"},
        {"WANTED", "cl", "CL02", "IOSA Islands FROM cl: 1"},
        // A region is a pattern's prefix, never SQL.
        {"ALL", "' OR 1=1 --", "", "IOSA Islands FROM ' OR 1=1 --: 0"},
    };
    // Filter names and regions match without regard to case. The count line repeats the region as
    // it was typed, even text that looks like SQL, which finds nothing.
    for (const Case& c : cases) {
        s.filter = QString::fromLatin1(c.filter);
        ASSERT_TRUE(s.pickRegion(QString::fromLatin1(c.region)));
        const GridSql sql = s.mainSql();
        const QString refs = keys(db, sql);
        EXPECT_EQ(refs, QString::fromLatin1(c.refs)) << c.filter << " " << c.region;
        // The row count comes from the joined keys, bars plus one: 'CL01|CL02|NH01' counts 3, and
        // an empty string counts 0 rather than 1.
        EXPECT_EQ(s.countLine(refs.isEmpty() ? 0 : int(refs.count(QLatin1Char('|'))) + 1), QString::fromLatin1(c.line));
    }
    EXPECT_FALSE(s.pickRegion(QString()));
    // The Band header twice sorts by Band alone; a field the table lacks sorts nothing.
    s.showAll();
    ASSERT_TRUE(s.sortBy(QStringLiteral("band")));
    ASSERT_TRUE(s.sortBy(QStringLiteral("Band")));
    EXPECT_TRUE(s.mainSql().text.endsWith(QStringLiteral("ORDER BY \"Band\""))) << s.mainSql().text.toStdString();
    // Sorted ascending by Band, CL02 with no band comes first because SQLite orders NULL first,
    // then NH01 on 7 and CL01 on 14.
    EXPECT_EQ(keys(db, s.mainSql()), QStringLiteral("CL02|NH01|CL01"));
    EXPECT_FALSE(s.sortBy(QStringLiteral("Band; DROP TABLE IOSA")));
}

// Only 'yes' sets Confirmed; 'Y' does not. Empty text stores NULL in text fields but 0 in Band. A
// date is read day first, so '14/12/2026' is 14 December. Text that is not a number leaves Band at
// its old value, while a bad date becomes NULL.
TEST_F(RegisterGridQueries, IslandCellsAsTyped)
{
    IslandRegisterLogic s(*findIslandProgramme(QStringLiteral("IIA")));
    const QVariant old(QStringLiteral("old"));
    struct Case {
        const char* field;
        const char* text;
        // A QVariant() here is the NULL the cell writes.
        QVariant stored;
    } const cases[] = {
        {"Confirmed", "yes", true},       {"Confirmed", "Y", false},   {"Confirmed", "", false},
        {"REF", "", QVariant()},          {"Callsign", "", QVariant()}, {"Island", "", QVariant()},
        {"Mode", "", QVariant()},         {"Date", "abc", QVariant()}, {"Date", "14/12/2026", QDate(2026, 12, 14)},
        {"Band", "", 0.0},                {"Band", "14", 14.0},        {"Band", "abc", old},
        {"Callsign", "GM3ABC", QStringLiteral("GM3ABC")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.cell(QString::fromLatin1(c.field), QString::fromLatin1(c.text), old), c.stored) << c.field << " " << c.text;
}

// County logic across its modes (whole table, one state, worked, confirmed, worked but not
// confirmed, wanted), then its cell limits.
TEST_F(RegisterGridQueries, CountyModesAndCells)
{
    auto db = open("USA.MDB");
    db->exec(QStringLiteral("UPDATE Counties SET Callsign = 'W5A', Confirmed = -1 WHERE Stab = 'TX' AND County = 'Harris'"));
    db->exec(QStringLiteral("UPDATE Counties SET Callsign = 'W5B', Confirmed = 0 WHERE Stab = 'TX' AND County = 'Travis'"));
    const int texas = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Counties WHERE Stab = 'TX'")).toInt();
    // Texas must hold over 200 counties in the file. The wanted count later is that number less
    // the two callsigns given above.
    ASSERT_GT(texas, 200);
    CountyRegisterLogic s;
    s.columns = db->columnNames(QStringLiteral("Counties"));
    // With the last argument false the state is picked but the query is not narrowed: the count
    // below is the whole table, and the count line speaks of all states.
    s.pickState(QStringLiteral("TX"), QStringLiteral("Texas"), false);
    s.beforeQuery();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM (") + s.mainSql().text + QLatin1Char(')'), s.mainSql().binds).toInt(),
              db->scalar(QStringLiteral("SELECT COUNT(*) FROM Counties")).toInt());
    EXPECT_EQ(s.countLine(3), QStringLiteral("All Counties from all States -  3"));
    s.afterStatePick();
    // After afterStatePick, the same state picked with true narrows the query to Texas.
    s.pickState(QStringLiteral("TX"), QStringLiteral("Texas"), true);
    struct Case {
        int mode;
        const char* counties;
        const char* line;
    } const cases[] = {
        {1, "Harris|Travis", "Counties Worked from Texas:- "},
        {2, "Harris", "Counties Confirmed from Texas:- "},
        {3, "Travis", "Counties Worked/Not Confirmed from Texas:-  "},
    };
    // beforeQuery runs for each mode before its query is read. Harris is confirmed and Travis only
    // worked, so mode 1 lists both, mode 2 Harris and mode 3 Travis. Each result text ends before
    // the number, the mode 3 line with two spaces.
    for (const Case& c : cases) {
        s.mode = c.mode;
        s.beforeQuery();
        EXPECT_EQ(keys(db, s.mainSql(), 2), QString::fromLatin1(c.counties)) << c.mode;
        EXPECT_EQ(s.resultText(), QString::fromLatin1(c.line));
    }
    // Mode 4 counts the Texas rows less the two given callsigns above.
    s.mode = 4;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM (") + s.mainSql().text + QLatin1Char(')'), s.mainSql().binds).toInt(),
              texas - 2);
    // After a filter, "All" repeats it once, then alternates.
    s.afterAllButton();
    EXPECT_EQ(s.mode, 0);
    EXPECT_EQ(s.stateName, QStringLiteral("*"));
    s.afterAllButton();
    EXPECT_EQ(s.mode, 9);

    // Cells cut County to 30 characters, Callsign to 15 and Mode to 6 ('OLIVIA8' to 'OLIVIA'). An
    // empty County or Stab keeps the old value, while an empty Callsign stores NULL. An impossible
    // date such as 31 February stores NULL, and Confirmed takes 'YES'.
    const QVariant old(QStringLiteral("Harris"));
    const QString long35 = QStringLiteral("A County Name Of Thirty-Five Chars.");
    ASSERT_EQ(long35.size(), 35);
    EXPECT_EQ(s.cell(QStringLiteral("County"), long35, old), QVariant(long35.left(30)));
    EXPECT_EQ(s.cell(QStringLiteral("County"), QString(), old), old);
    EXPECT_EQ(s.cell(QStringLiteral("Stab"), QString(), QStringLiteral("TX")), QVariant(QStringLiteral("TX")));
    EXPECT_EQ(s.cell(QStringLiteral("Callsign"), QStringLiteral("W5ABCDEFGHIJKLMNOP"), old), QVariant(QStringLiteral("W5ABCDEFGHIJKLM")));
    EXPECT_EQ(s.cell(QStringLiteral("Callsign"), QString(), old), QVariant());
    EXPECT_EQ(s.cell(QStringLiteral("Mode"), QStringLiteral("OLIVIA8"), old), QVariant(QStringLiteral("OLIVIA")));
    EXPECT_EQ(s.cell(QStringLiteral("Date"), QStringLiteral("31/02/2026"), old), QVariant());
    EXPECT_EQ(s.cell(QStringLiteral("Confirmed"), QStringLiteral("YES"), old), QVariant(true));
    // A county found in the log only through its remarks, by date, not as text.
    const QVector<GridSql> find = s.findCriteria({{"Callsign", "W5A"}, {"Date", "2026-12-14"}, {"County", "Harris"}});
    ASSERT_EQ(find.size(), 1);
    EXPECT_EQ(find.first().binds, (QVariantList{QStringLiteral("W5A"), QStringLiteral("2026-12-14"), QStringLiteral("*Harris*")}));
    EXPECT_TRUE(s.findCriteria({{"Callsign", "W5A"}, {"Date", ""}}).isEmpty());
}

// The accepted areas here are one or two letters and two digits, in either case. 'X12' has the
// shape of 'H12' and is still refused, so the letters are checked too.
TEST_F(RegisterGridQueries, WabAreasBooksAndPrefixes)
{
    struct Area {
        const char* area;
        bool taken;
    } const areas[] = {{"SU12", true}, {"su12", true}, {"H12", true}, {"J99", true}, {"AB1", false}, {"A123", false},
                       {"SU1", false}, {"SU123", false}, {"X12", false}, {",12", false}, {"", false}};
    for (const Area& a : areas)
        EXPECT_EQ(isWabArea(QString::fromLatin1(a.area)), a.taken) << a.area;
    struct Call {
        const char* call;
        const char* books;
    } const calls[] = {{"GW4ABC", "G4ABC"}, {"gw4abc", "g4abc"}, {"MM0XYZ", "M0XYZ"}, {"GI3ABC", "G3ABC"},
                       {"G4ABC", "G4ABC"},  {"GB2XX", "GB2XX"},  {"2E0ABC", "2E0ABC"}, {"DL1ABC", "DL1ABC"}, {"MW", "M"}};
    // stripcall drops the second letter of GW, MM and GI calls and of 'MW', keeping case; GB2XX,
    // 2E0ABC and DL1ABC come back unchanged.
    for (const Call& c : calls)
        EXPECT_EQ(stripcall(QString::fromLatin1(c.call)), QString::fromLatin1(c.books)) << c.call;
    // booksSql binds the stripped call with its /P suffix dropped as well.
    EXPECT_EQ(WabRegisterLogic::booksSql(QStringLiteral("GW4ABC/P")).binds, QVariantList{QStringLiteral("G4ABC")});

    auto db = open("WAB.MDB");
    db->exec(QStringLiteral("INSERT INTO WAB (Area, Callsign, County) VALUES ('H12', 'GI4A', 'Down'), ('HP12', 'GM4B', NULL),"
                            " ('SU12', 'G4C', 'Hampshire'), ('SU13', 'G4D', 'Hampshire')"));
    WabRegisterLogic s;
    s.columns = db->columnNames(QStringLiteral("WAB"));
    // With no prefix picked the query lists every area in Area order.
    EXPECT_EQ(keys(db, s.mainSql()), QStringLiteral("H12|HP12|SU12|SU13"));
    EXPECT_EQ(s.countLine(4), QStringLiteral("List : 4  WAB areas from * in WAB Database"));
    s.pickPrefix(QStringLiteral("SU"));   // the first pick lists everything
    EXPECT_EQ(s.countLine(4), QStringLiteral("List ALL  4  WAB Areas in WAB Database "));
    // A prefix is the area's whole letter part: 'H' lists H12 but not HP12.
    s.pickPrefix(QStringLiteral("H"));
    EXPECT_EQ(keys(db, s.mainSql()), QStringLiteral("H12"));
    s.pickPrefix(QStringLiteral("SU"));
    EXPECT_EQ(keys(db, s.mainSql()), QStringLiteral("SU12|SU13"));
    // countLine(0) names the picked prefix. The count lines differ in spacing by path: two spaces
    // around the count on the first pick, one after listAll.
    EXPECT_EQ(s.countLine(0), QStringLiteral("No WAB areas from SU in WAB Database"));
    // sortBy takes the header name 'Country' for the County column, and Area follows to order rows
    // within a county.
    ASSERT_TRUE(s.sortBy(QStringLiteral("Country")));
    EXPECT_TRUE(s.mainSql().text.contains(QStringLiteral("ORDER BY \"County\", \"Area\""))) << s.mainSql().text.toStdString();
    s.listAll();
    EXPECT_EQ(s.countLine(4), QStringLiteral("List ALL 4 WAB Areas in WAB Database "));
    // The prefixes shipped with the register.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Prefix, ',') FROM (SELECT Prefix FROM AllFields LIMIT 5)")).toString(),
              QStringLiteral("C,D,H,HP,HT"));
    // ADD refuses the area, EDIT does not look at it; empty boxes are no values.
    EXPECT_TRUE(s.rowValues({"AB1", "G4XYZ", "", "", "", ""}, true).isEmpty());
    // Area and Callsign come back uppercased and the date is read day first. The bad Band text and
    // the empty County give either no entry or an invalid value, and m.value reports both as
    // invalid.
    const auto row = s.rowValues({"su12", "g4xyz", "", "", "14/12/2026", "abc"}, true);
    ASSERT_FALSE(row.isEmpty());
    QMap<QString, QVariant> m;
    for (const auto& v : row)
        m.insert(v.first, v.second);
    EXPECT_EQ(m.value("Area"), QVariant(QStringLiteral("SU12")));
    EXPECT_EQ(m.value("Callsign"), QVariant(QStringLiteral("G4XYZ")));
    EXPECT_FALSE(m.value("County").isValid());
    EXPECT_EQ(m.value("Date"), QVariant(QDate(2026, 12, 14)));
    EXPECT_FALSE(m.value("Band").isValid());
}

// The windows on the real frame.
class RegisterGridsOnTheFrame : public testing::Test {
protected:
    // SetUp needs a seeded run folder, then lets the program's first start run and close before
    // any test opens the frame.
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    }
    // Only a frame a test started is closed.
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
    }
    // Registers live under the G4ABC log folder inside the run's folder.
    QString reg(const char* name) const { return run.folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(name)); }
    QList<RegisterGridWindow*> open(const char* name) const
    {
        QList<RegisterGridWindow*> out;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<RegisterGridWindow*>(sub->widget()); w && w->objectName() == QLatin1String(name))
                out << w;
        return out;
    }
    // The frame starts on the first menu pick and stays for later ones. A pick yielding no window
    // or two gives null, so a second window from one entry fails the test.
    RegisterGridWindow* openFromMenu(const char* entry, const char* name)
    {
        if (!frame)
            frame = test::startProgram();
        test::chooseMenu(*frame, entry);
        const auto windows = open(name);
        return windows.size() == 1 ? windows.first() : nullptr;
    }
    // The button is the toolbar widget of the window's action, and it must be visible so the click
    // is one the operator could make.
    void click(RegisterGridWindow* w, int button)
    {
        QWidget* b = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))->widgetForAction(w->button(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The row is scrolled into view first, since the visualRect of an off-screen row lies outside
    // the viewport.
    void clickRow(QTableView* grid, int row, int column = 0)
    {
        grid->scrollTo(grid->model()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, column)).center());
    }
    // A click on the cell, F2, its text typed over and Enter.
    void typeIntoCell(QTableView* grid, int row, int column, const QString& text)
    {
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // The editor is a visible line edit in the viewport; the last one found is taken.
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        // Home, Shift+End and Backspace clear the old text, so the typed text replaces it rather
        // than joining it.
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Pending events run before the test reads the result.
        QApplication::processEvents();
    }
    // The texts of every prompt the run's prompter has shown, in order.
    QStringList told() const
    {
        QStringList out;
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    }
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
};

// Each programme's menu entry is mnu<CODE>Edit, and every pick reuses the single frmIslands
// window. Its region box holds the regions plus ALL and shows only when the programme's list is
// not hidden. Its row count matches the whole table.
TEST_F(RegisterGridsOnTheFrame, EverySixteenIslandEntryOpensItsProgramme)
{
    for (const IslandProgrammeRow& p : islandProgrammes()) {
        const QString code = QString::fromLatin1(p.code);
        const QByteArray entry = QStringLiteral("mnu%1Edit").arg(code).toLatin1();
        RegisterGridWindow* w = openFromMenu(entry.constData(), "frmIslands");
        ASSERT_NE(w, nullptr) << entry.constData();
        const QString caption = p.suffix ? QString(code + QString::fromLatin1(p.suffix))
                                         : QString(QStringLiteral("Islands ") + code + QStringLiteral(" Database"));
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(IslandProgramme(), code);
        EXPECT_EQ(w->regionBox()->isVisible(), !p.listHidden) << entry.constData();
        EXPECT_EQ(w->regionBox()->count(), p.regions.size() + 1) << entry.constData();
        EXPECT_EQ(w->regionBox()->currentText(), QStringLiteral("ALL"));
        const int rows = Database::open(reg("ISLANDS.MDB"))->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + code).toInt();
        EXPECT_EQ(w->model()->recordCount(), rows) << entry.constData();
        EXPECT_EQ(w->countLabel()->text(), code + QStringLiteral(" Islands FROM ALL: ") + QString::number(rows));
        // Only samples (or nothing) shipped: the window says the list is to be loaded.
        EXPECT_TRUE(w->listNote()->isVisibleTo(w)) << entry.constData();
        EXPECT_TRUE(w->listNote()->text().startsWith(QStringLiteral("Only sample rows of the ") + code + QStringLiteral(" list")));
        // It names the guide that tells how, and the guide is there with that part.
        EXPECT_TRUE(w->listNote()->text().contains(QStringLiteral("\"Island lists\" in docs/remote-log-and-islands.md")))
            << w->listNote()->text().toStdString();
    }
    // The guide the note names must exist beside the tests and hold the Island lists part.
    QFile guide(QStringLiteral(QV_TESTS_DIR "/../docs/remote-log-and-islands.md"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    EXPECT_TRUE(guide.readAll().contains("- Island lists:"));
}

// The list is loaded with the sqlite3 tool: the CSV goes into a scratch table, sample rows nobody
// worked are removed, new references are added and the scratch table is dropped.
TEST_F(RegisterGridsOnTheFrame, AnIslandListLoadedAsTheGuideSaysReplacesTheSamples)
{
    const QString csv = run.folder.file(QStringLiteral("iosa.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("REF,Island\nCL01,Ailsa Craig\nCL03,Arran\n");
    f.close();
    QProcess sqlite;
    sqlite.setWorkingDirectory(run.folder.file(QString()));
    sqlite.start(QStringLiteral("sqlite3"),
                 {reg("ISLANDS.MDB"), QStringLiteral(".import --csv ") + csv + QStringLiteral(" IslandList"),
                  QStringLiteral("DELETE FROM IOSA WHERE Island LIKE 'sample %' AND Callsign IS NULL"),
                  QStringLiteral("INSERT INTO IOSA (REF, Island) SELECT REF, Island FROM IslandList WHERE REF NOT IN (SELECT REF FROM IOSA)"),
                  QStringLiteral("DROP TABLE IslandList")});
    ASSERT_TRUE(sqlite.waitForFinished(10000));
    ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
    RegisterGridWindow* w = openFromMenu("mnuIOSAEdit", "frmIslands");
    ASSERT_NE(w, nullptr);
    // After the load the grid counts two islands and the sample note no longer shows.
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("IOSA Islands FROM ALL: 2"));
    EXPECT_FALSE(w->listNote()->isVisibleTo(w));
}

TEST_F(RegisterGridsOnTheFrame, IslandRegionsFiltersAndTheRowCheck)
{
    RegisterGridWindow* w = openFromMenu("mnuIOSAEdit", "frmIslands");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->model()->recordCount(), 3);
    // Shown in the programme's form, stored without the dash.
    EXPECT_EQ(w->model()->data(w->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("CL-01"));
    const int confirmed = w->model()->fieldIndex(QStringLiteral("Confirmed"));
    const int call = w->model()->fieldIndex(QStringLiteral("Callsign"));
    // 'yes' stores -1 in Confirmed and 'Y' stores 0, as the read-only check below shows.
    typeIntoCell(w->grid(), 0, call, QStringLiteral("GM3ABC"));
    typeIntoCell(w->grid(), 0, confirmed, QStringLiteral("yes"));
    typeIntoCell(w->grid(), 1, call, QStringLiteral("GM4XYZ"));
    typeIntoCell(w->grid(), 1, confirmed, QStringLiteral("Y"));
    auto db = Database::open(reg("ISLANDS.MDB"), Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(REF || ':' || Callsign || ':' || Confirmed) FROM IOSA"
                                        " WHERE Callsign IS NOT NULL"))
                  .toString(),
              QStringLiteral("CL01:GM3ABC:-1,CL02:GM4XYZ:0"));
    // Button 6 leaves one row; button 8 then leaves NH01, the one row typed no callsign.
    ASSERT_NO_FATAL_FAILURE(click(w, 6));
    EXPECT_EQ(w->model()->recordCount(), 1);
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("IOSA Islands FROM ALL: 1"));
    ASSERT_NO_FATAL_FAILURE(click(w, 8));
    EXPECT_EQ(w->model()->recordCount(), 1);
    EXPECT_EQ(w->model()->value(0, QStringLiteral("REF")).toString(), QStringLiteral("NH01"));
    // A region picked with the mouse keeps the filter.
    QComboBox* regions = w->regionBox();
    // The popup opens with a click and the region is chosen with Return, as the operator would.
    // Button 8's filter keeps applying, so CL shows 0, since both CL rows now have callsigns.
    QTest::mouseClick(regions, Qt::LeftButton);
    regions->view()->setCurrentIndex(regions->model()->index(regions->findText(QStringLiteral("CL")), 0));
    QTest::keyClick(regions->view(), Qt::Key_Return);
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("IOSA Islands FROM CL: 0"));
    // Button 4 clears both the filter and the region.
    ASSERT_NO_FATAL_FAILURE(click(w, 4));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("IOSA Islands FROM ALL: 3"));

    // Another programme picked while the window is open: its set-up runs again.
    test::chooseMenu(*frame, "mnuIIAEdit");
    // The IIA pick reuses the open window, and its title, its 42 region entries and the SA-001
    // display all come from the new programme.
    ASSERT_EQ(open("frmIslands").size(), 1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("IIA - Italian Islands Database"));
    EXPECT_EQ(w->regionBox()->count(), 42);
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("IIA Islands FROM ALL: 3"));
    EXPECT_EQ(w->model()->data(w->model()->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("SA-001"));
}

TEST_F(RegisterGridsOnTheFrame, CountyWantedMatchesTheFileAndLongNamesAreCut)
{
    // Harris gets a confirmed callsign first, so the Texas wanted count is one less than its rows.
    Database::open(reg("USA.MDB"))
        ->exec(QStringLiteral("UPDATE Counties SET Callsign = 'W5A', Confirmed = -1 WHERE Stab = 'TX' AND County = 'Harris'"));
    RegisterGridWindow* w = openFromMenu("mnuUSCHEdit", "frmUSCH");
    ASSERT_NE(w, nullptr);
    auto db = Database::open(reg("USA.MDB"), Database::Mode::ReadOnly);
    const int all = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Counties")).toInt();
    EXPECT_EQ(w->model()->recordCount(), all);
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("All Counties from all States -  ") + QString::number(all));
    // The side grid lists the states; TX's row is found by value rather than by a fixed place.
    int texas = -1;
    for (int r = 0; r < w->sideModel()->recordCount(); ++r)
        if (w->sideModel()->value(r, 0).toString() == QLatin1String("TX"))
            texas = r;
    ASSERT_GE(texas, 0);
    clickRow(w->sideGrid(), texas);
    const int inTexas = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Counties WHERE Stab = 'TX'")).toInt();
    EXPECT_EQ(w->model()->recordCount(), inTexas);
    ASSERT_NO_FATAL_FAILURE(click(w, 8));
    const int wanted = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Counties WHERE Stab = 'TX' AND Callsign IS NULL")).toInt();
    EXPECT_EQ(wanted, inTexas - 1);
    EXPECT_EQ(w->model()->recordCount(), wanted);
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("Counties Wanted from Texas:-  ") + QString::number(wanted));

    // A county name of 35 characters is stored with its first 30.
    const int county = w->model()->fieldIndex(QStringLiteral("County"));
    // The row id is taken before the edit so the checks below read this row from the file by id.
    const qint64 id = w->model()->rowId(0);
    // 33 plus 2 characters make 35, of which the file keeps the first 30, 'Thirtyfive Characters
    // County N'.
    typeIntoCell(w->grid(), 0, county, QStringLiteral("Thirtyfive Characters County Name"
                                                      "XY"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT County FROM Counties WHERE rowid = ?"), {id}).toString(),
              QStringLiteral("Thirtyfive Characters County N"));
    // An empty state is refused: the row keeps it.
    typeIntoCell(w->grid(), 0, w->model()->fieldIndex(QStringLiteral("Stab")), QString());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Stab FROM Counties WHERE rowid = ?"), {id}).toString(), QStringLiteral("TX"));
}

TEST_F(RegisterGridsOnTheFrame, WabAddRefusesAB1StoresSU12AndKeepsBooksUnderTheNationalCall)
{
    // The WAB window starts empty and in edit mode; toolbar button 4 turns the entry frame to add
    // mode.
    RegisterGridWindow* w = openFromMenu("mnuWABEdit", "frmWAB");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("WAB Database"));
    EXPECT_EQ(w->countLabel()->text(), QStringLiteral("No WAB Areas in WAB Database "));
    WabEntryFrame* f = w->entryFrame();
    EXPECT_TRUE(f->editButton()->isVisible());
    ASSERT_NO_FATAL_FAILURE(click(w, 4));
    ASSERT_TRUE(f->addButton()->isVisible());
    EXPECT_FALSE(f->editButton()->isVisible());
    // The area box uppercases what is typed; AB1 is refused with a prompt and no row is written.
    test::typeOver(f->box(1), QStringLiteral("ab1"));
    EXPECT_EQ(f->box(1)->text(), QStringLiteral("AB1"));
    test::typeOver(f->box(2), QStringLiteral("gw4abc"));
    test::typeOver(f->box(5), QStringLiteral("14/12/2026"));
    test::typeOver(f->box(6), QStringLiteral("14"));
    run.prompter->clear();
    QTest::mouseClick(f->addButton(), Qt::LeftButton);
    EXPECT_EQ(told(), QStringList{QStringLiteral("Incorrect WAB Entered")});
    auto db = Database::open(reg("WAB.MDB"), Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM WAB")).toInt(), 0);
    test::typeOver(f->box(1), QStringLiteral("su12"));
    test::typeOver(f->box(3), QStringLiteral("hampshire"));
    QTest::mouseClick(f->addButton(), Qt::LeftButton);
    // Area, callsign and county are stored uppercased, the call in full rather than stripped.
    // Authority, never typed, stays NULL, and date() gives the stored date as ISO text.
    QSqlQuery q = db->exec(QStringLiteral("SELECT Area, Callsign, County, date(Date), Band, Authority FROM WAB"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("SU12"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("GW4ABC"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("HAMPSHIRE"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(q.value(4).toDouble(), 14.0);
    EXPECT_TRUE(q.value(5).isNull());
    EXPECT_FALSE(q.next());
    // A successful add clears the area box, and the grid shows the new row.
    EXPECT_TRUE(f->box(1)->text().isEmpty());
    EXPECT_EQ(w->model()->recordCount(), 1);

    // The row picked: its boxes, and a book typed for GW4ABC is kept under G4ABC.
    clickRow(w->grid(), 0, w->model()->fieldIndex(QStringLiteral("Area")));
    EXPECT_EQ(f->box(2)->text(), QStringLiteral("GW4ABC"));
    ASSERT_TRUE(f->editButton()->isVisible());
    const int book = f->booksModel()->fieldIndex(QStringLiteral("Book"));
    ASSERT_GE(book, 0);
    // The book goes into the books grid's last row; the write is waited for up to five seconds
    // rather than read at once.
    typeIntoCell(f->books(), f->booksModel()->rowCount() - 1, book, QStringLiteral("1234"));
    QTRY_COMPARE_WITH_TIMEOUT(db->scalar(QStringLiteral("SELECT group_concat(Callsign || ':' || Book) FROM Books")).toString(),
                              QStringLiteral("G4ABC:1234"), 5000);
    // The national call sees the same book.
    EXPECT_EQ(db->scalar(WabRegisterLogic::booksSql(QStringLiteral("G4ABC")).text.replace(QStringLiteral("rowid, "), QString()),
                         WabRegisterLogic::booksSql(QStringLiteral("G4ABC")).binds)
                  .toString(),
              QStringLiteral("G4ABC"));
}

} // namespace
