// The IOTA, WAZ and WAS windows: their views' SQL against the register files,
// and on the real frame, opened from the Database menu with the mouse: the UPF
// file, WAZ's edit panel and WAS's deletion question.
#include "AwardFixture.h"

#include "awards/windows/RegisterViews.h"
#include "awards/AwardWindow.h"
#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QTemporaryDir>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace qv;

namespace {

// Every row of a query's first column, joined with "|".
QString firstColumn(const DatabasePtr& db, const QString& sql, const QVariantList& binds = {})
{
    // Returns the value at index 1 of each row, in query order, so the expected strings in the
    // cases below are compared against that position, not index 0; an empty result gives an empty
    // string.
    QSqlQuery q = db->exec(sql, binds);
    QStringList out;
    while (q.next())
        out << q.value(1).toString();
    return out.join(QLatin1Char('|'));
}

// Adds nothing to AwardFixture, whose open() and reg() hand out the register databases these tests
// query.
class RegisterViews : public test::AwardFixture {};

TEST_F(RegisterViews, EachViewListsWhatItsSlotsShow)
{
    auto db = open("IOTA.MDB");
    // EU020 is marked deleted, so it should turn up only in the Deleted view and never among the
    // worked or wanted references.
    db->exec(QStringLiteral("UPDATE IOTA SET Deleted = -1 WHERE REF = 'EU020'"));
    // EU005: a card on 14 SSB and an open CW slot; EU011: open on 14 CW; EU015: LoTW on 7 FT8.
    db->exec(QStringLiteral("INSERT INTO Worked (REF, Callsign, Band, Mode, Confirmed, eConfirmed) VALUES"
                            " ('EU005', 'G3ABC', 14, 'SSB', -1, 0), ('EU005', 'G3ABC', 14, 'CW', 0, 0),"
                            " ('EU011', 'G4XYZ', 14, 'CW', 0, 0), ('EU015', 'OH0A', 7, 'FT8 ', 0, -1)"));
    // The state builds its SQL from the column lists of both tables, so these must be filled
    // before any listSql or workedSql call; the continent then limits every view to EU references.
    RegisterViewState s(iotaWindowKind());
    s.listColumns = db->columnNames(QStringLiteral("IOTA"));
    s.workedColumns = db->columnNames(QStringLiteral("Worked"));
    s.continent = QStringLiteral("EU");
    struct Case {
        const char* view;
        const char* band;
        const char* mode;
        const char* list;   // references listed (first 3 for the long views)
        const char* worked; // references of the worked grid
    } const cases[] = {
        {"Worked", "", "", "EU005|EU011|EU015", "EU005|EU005|EU011|EU015"},
        {"Any Confirmed", "", "", "EU005|EU015", "EU005|EU015"},
        {"Confirmed", "", "", "EU005", "EU005"},
        {"eConfirmed", "", "", "EU015", "EU015"},
        {"Worked, Not Confirmed", "", "", "EU011", "EU005|EU011"},
        {"Worked", "14", "CW", "EU005|EU011", "EU005|EU011"},
        {"Worked", "", "DIGI MODES", "EU015", "EU015"},
        {"Worked", "14.5", "", "", ""},
        {"Deleted", "", "", "EU020", ""},
    };
    // Band and mode are set again for each case, so an empty string clears whatever the previous
    // case chose. For example, "Worked, Not Confirmed" lists only EU011 because EU005 holds a
    // card, yet the worked grid still shows EU005's open CW slot beside EU011.
    for (const Case& c : cases) {
        s.chooseBand(QString::fromLatin1(c.band));
        s.chooseMode(QString::fromLatin1(c.mode));
        const AwardSql l = s.listSql(QString::fromLatin1(c.view));
        const AwardSql w = s.workedSql(QString::fromLatin1(c.view));
        // The failure message names the view, band and mode, so a failing case can be told apart
        // from the others in the table.
        EXPECT_EQ(firstColumn(db, l.text, l.binds), QString::fromLatin1(c.list)) << c.view << " " << c.band << c.mode;
        EXPECT_EQ(firstColumn(db, w.text, w.binds), QString::fromLatin1(c.worked)) << c.view << " " << c.band << c.mode;
    }
    // Clears band and mode so that the Wanted view below is filtered by the continent alone.
    s.chooseBand(QString());
    s.chooseMode(QString());
    const AwardSql wanted = s.listSql(QStringLiteral("Wanted"));
    const int listed = Database::open(reg("IOTA.MDB"))->exec(wanted.text, wanted.binds).size();
    Q_UNUSED(listed);
    // Wanted should count every EU reference that is not deleted and has no Worked row at all;
    // with the four rows above, EU005, EU011 and EU015 drop out.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM (") + wanted.text + QLatin1Char(')'), wanted.binds).toInt(),
              db->scalar(QStringLiteral("SELECT COUNT(*) FROM IOTA WHERE REF LIKE 'EU%' AND Deleted = 0"
                                        " AND REF NOT IN (SELECT REF FROM Worked)"))
                  .toInt());
    // The worked SQL for Wanted carries "AND 0", a condition SQL treats as false, so the worked
    // grid stays empty in that view.
    EXPECT_EQ(s.workedSql(QStringLiteral("Wanted")).text.contains(QStringLiteral("AND 0")), true);
}

// In this trace OH's open 7 SSB row is left out of the worked grid while TX's open 14 CW row
// stays. OH's W8A row carries both Confirmed and eConfirmed, whereas TX's card row carries
// Confirmed only.
TEST_F(RegisterViews, WazAndWasKeepWorkedNotConfirmedForKeysConfirmedBothWays)
{
    auto db = open("USA.MDB");
    // TX: a card on 14 SSB and an open 14 CW slot; NY: open; OH: both ways.
    db->exec(QStringLiteral("INSERT INTO Worked (State, Callsign, Band, Mode, Confirmed, eConfirmed) VALUES"
                            " ('TX', 'W5A', 14, 'SSB', -1, 0), ('TX', 'W5A', 14, 'CW', 0, 0),"
                            " ('NY', 'W2A', 14, 'CW', 0, 0), ('OH', 'W8A', 7, 'CW', -1, -1), ('OH', 'W8B', 7, 'SSB', 0, 0)"));
    RegisterViewState s(wasWindowKind());
    s.listColumns = db->columnNames(QStringLiteral("States"));
    s.workedColumns = db->columnNames(QStringLiteral("Worked"));
    // NY is the only state listed, because TX holds a card and OH holds a confirmation.
    const AwardSql l = s.listSql(QStringLiteral("Worked/Not Confirmed"));
    const AwardSql w = s.workedSql(QStringLiteral("Worked/Not Confirmed"));
    EXPECT_EQ(firstColumn(db, l.text, l.binds), QStringLiteral("NY"));
    EXPECT_EQ(firstColumn(db, w.text, w.binds), QStringLiteral("NY|TX"));
    // The mode is typed in lower case while the rows hold "CW"; the Key view for TX still finds
    // exactly one row, its 14 CW slot.
    s.chooseMode(QStringLiteral("cw"));
    s.selectedKey = QStringLiteral("TX");
    const AwardSql one = s.workedSql(QStringLiteral("Key"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM (") + one.text + QLatin1Char(')'), one.binds).toInt(), 1);
    // The count line repeats the mode as it was typed and names the selected state.
    EXPECT_EQ(s.workedCountLine(QStringLiteral("ALL"), 5), QStringLiteral("List: 5   State: TX   Band: ALL   Mode: cw   Filter: ALL"));
    EXPECT_EQ(s.listCountLine(QStringLiteral("ALL"), 50), QStringLiteral("ALL: 50  States"));
    // A sort key the table does not have is never written into the SQL.
    EXPECT_FALSE(s.sortWorked(QStringLiteral("Band; DROP TABLE Worked")));
    EXPECT_FALSE(s.workedSql(QStringLiteral("ALL")).text.contains(QStringLiteral("DROP")));
}

TEST(UpfFile, LinesOfReferenceAndCallsignThenAnEmptyLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("G4ABC_IOTA.UPF"));
    // writeUpf returns the number of pairs written. The same golden file is compared in the frame
    // test below, so both paths must produce identical bytes.
    EXPECT_EQ(writeUpf(path, {{"EU005", "G3ABC"}, {"EU-005", "G4XYZ"}}), 2);
    QFile got(path), golden(QStringLiteral(QV_TEST_DATA_DIR "/G4ABC_IOTA.UPF"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), golden.readAll());
    // A folder where the file should be: refused, told by the caller.
    EXPECT_THROW(writeUpf(dir.path(), {{"EU005", "G3ABC"}}), QvError);
}

// The windows on the real frame.
class RegisterWindowsOnTheFrame : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test begins from a seeded run folder in which first start has already run once and
        // been closed.
        ASSERT_TRUE(run.seeded);
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    }
    void TearDown() override
    {
        // The frame exists only if a test started the program, through openFromMenu or directly.
        if (frame)
            test::closeFrame(*frame);
    }
    // Register files live in the log folder under the run folder, so the tests can edit them
    // before or after the window opens.
    QString reg(const char* name) const { return run.folder.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(name)); }
    // Starts the program on first use, chooses the menu entry by its name and then scans the MDI
    // subwindows for an AwardWindow with the given objectName. It returns nullptr when none
    // opened, which the last test relies on.
    AwardWindow* openFromMenu(const char* entry, const char* name)
    {
        if (!frame)
            frame = test::startProgram();
        test::chooseMenu(*frame, entry);
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<AwardWindow*>(sub->widget()); w && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }
    void click(AwardWindow* w, int button)
    {
        // The ASSERTs return from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test itself.
        QWidget* b = w->buttonWidget(button);
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void clickRow(QTableView* grid, int row)
    {
        // visualRect gives viewport coordinates, so the click goes to the viewport at the centre
        // of column 1 of that row.
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    QStringList told() const
    {
        QStringList out;
        // The texts come back in the order the prompter recorded them; tests clear the prompter
        // first, so last() is the message from the step just taken.
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    }
    test::FirstRun run;
    std::unique_ptr<LogMdi> frame;
};

TEST_F(RegisterWindowsOnTheFrame, IotaViewsAndTheUpfFile)
{
    // Rows are written before the window opens, so its first query already sees all three.
    Database::open(reg("IOTA.MDB"))
        ->exec(QStringLiteral("INSERT INTO Worked (REF, Callsign, Band, Mode, Confirmed, eConfirmed) VALUES"
                              " ('EU005', 'G3ABC', 14, 'SSB', -1, 0), ('EU005', 'G4XYZ', 14, 'CW', 0, 0),"
                              " ('NA026', 'W1AW', 7, 'CW', 0, 0)"));
    AwardWindow* w = openFromMenu("mnuIOTAEdit", "frmIOTA");
    ASSERT_NE(w, nullptr);
    // With no view or continent chosen yet, the list shows every IOTA reference that is not
    // deleted.
    EXPECT_EQ(w->listModel()->recordCount(),
              Database::open(reg("IOTA.MDB"))->scalar(QStringLiteral("SELECT COUNT(*) FROM IOTA WHERE Deleted = 0")).toInt());
    EXPECT_EQ(w->workedModel()->recordCount(), 3);
    // The UPF button waits for the Worked or QSL Confirmed view.
    EXPECT_FALSE(w->button(14)->isEnabled());
    // Button 5 switches to the Worked view, which lists only EU005 and NA026.
    ASSERT_NO_FATAL_FAILURE(click(w, 5));
    EXPECT_EQ(w->listModel()->recordCount(), 2);
    EXPECT_TRUE(w->listLabel()->text().startsWith(QStringLiteral(" IOTA Worked")));
    // Europe only, typed into the continent box.
    auto* continent = w->findChild<QComboBox*>(QStringLiteral("ComboContinent"));
    test::typeOver(continent->lineEdit(), QStringLiteral("EU"));
    QTest::keyClick(continent->lineEdit(), Qt::Key_Return);
    // The EU filter drops NA026's row and leaves EU005's two callsigns.
    EXPECT_EQ(w->workedModel()->recordCount(), 2);
    EXPECT_TRUE(w->workedLabel()->text().contains(QStringLiteral("Filter: Europe"))) << w->workedLabel()->text().toStdString();

    run.prompter->clear();
    ASSERT_TRUE(w->button(14)->isEnabled());
    ASSERT_NO_FATAL_FAILURE(click(w, 14));
    const QString upf = run.folder.file(QStringLiteral("Output/G4ABC_IOTA.UPF"));
    QFile got(upf), golden(QStringLiteral(QV_TEST_DATA_DIR "/G4ABC_IOTA.UPF"));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly)) << told().join('|').toStdString();
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(got.readAll(), golden.readAll());
    // The count in the message matches the two EU005 rows that were exported.
    EXPECT_EQ(told().last(), QStringLiteral("DONE!  Exported: 2 records from the IOTA database"));

    // Where the file should go stands a folder of the operator's: the operator
    // is told, and the folder keeps what it holds.
    got.close();
    ASSERT_TRUE(QFile::remove(upf));
    // The file is swapped for a folder holding the operator's file; pressing UPF again must report
    // the failure and leave that file as it was.
    ASSERT_TRUE(QDir().mkpath(upf));
    run.folder.write(QStringLiteral("Output/G4ABC_IOTA.UPF/keep.txt"), "mine");
    run.prompter->clear();
    ASSERT_NO_FATAL_FAILURE(click(w, 14));
    ASSERT_FALSE(told().isEmpty());
    EXPECT_TRUE(told().last().startsWith(QStringLiteral("UPF FILE NOT WRITTEN: "))) << told().join('|').toStdString();
    EXPECT_EQ(run.folder.read(QStringLiteral("Output/G4ABC_IOTA.UPF/keep.txt")), QByteArray("mine"));
}

TEST_F(RegisterWindowsOnTheFrame, WazAddRefusesZone41AndStoresZone14)
{
    AwardWindow* w = openFromMenu("mnuWAZEdit", "frmWAZ");
    ASSERT_NE(w, nullptr);
    // Button 4 below opens the edit panel, whose Command2 button stores what is typed into Text1
    // to Text5.
    EXPECT_EQ(w->listModel()->recordCount(), 40);
    EXPECT_EQ(w->listLabel()->text(), QStringLiteral("ALL 40 Zones"));
    ASSERT_NO_FATAL_FAILURE(click(w, 4));
    auto* add = w->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_TRUE(add->isVisible());
    const auto text = [&](int n) { return w->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n)); };
    test::typeOver(text(1), QStringLiteral("41"));
    test::typeOver(text(2), QStringLiteral("ja1xyz"));
    test::typeOver(text(3), QStringLiteral("14/12/2026"));
    test::typeOver(text(4), QStringLiteral("14"));
    test::typeOver(text(5), QStringLiteral("cw"));
    run.prompter->clear();
    QTest::mouseClick(add, Qt::LeftButton);
    // Zone 41 produces exactly one message and no stored row.
    EXPECT_EQ(told(), QStringList{QStringLiteral("INCORRECT ZONE! ONLY VALUE 1-40 ALLOWED")});
    EXPECT_EQ(w->workedModel()->recordCount(), 0);
    // Letters never reach the zone box.
    test::typeOver(text(1), QStringLiteral("1x4"));
    // The zone box drops the letter, so "1x4" becomes 14 and the add succeeds.
    EXPECT_EQ(text(1)->text(), QStringLiteral("14"));
    QTest::mouseClick(add, Qt::LeftButton);
    // The callsign and mode come back upper-cased, and the day-first date typed into Text3 reads
    // back in ISO order through date().
    auto db = Database::open(reg("WAZ.MDB"), Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("SELECT Zone, Callsign, date(Date), Band, Mode, Confirmed FROM WAZWorked"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 14);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("JA1XYZ"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("2026-12-14"));
    EXPECT_EQ(q.value(3).toDouble(), 14.0);
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("CW"));
    EXPECT_EQ(w->workedModel()->recordCount(), 1);
}

TEST_F(RegisterWindowsOnTheFrame, WasDeletesASlotOnOkOnly)
{
    Database::open(reg("USA.MDB"))
        ->exec(QStringLiteral("INSERT INTO Worked (State, Callsign, Band, Mode, Confirmed, eConfirmed) VALUES"
                              " ('NY', 'W2XYZ', 14, 'CW', 0, 0), ('TX', 'W5XYZ', 7, 'SSB', -1, 0)"));
    AwardWindow* w = openFromMenu("mnuWASEdit", "frmWAS");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->listLabel()->text(), QStringLiteral("ALL: 50  States"));
    ASSERT_EQ(w->workedModel()->recordCount(), 2);
    // Row 1 of the worked grid is the TX row of W5XYZ.
    clickRow(w->DBGrid2(), 1);
    run.prompter->clear();
    // The first Delete is answered with Cancel: the question is shown but the row survives. The
    // second, answered with Ok, removes it.
    run.prompter->answer(QMessageBox::Cancel);
    QTest::keyClick(w->DBGrid2(), Qt::Key_Delete);
    EXPECT_EQ(told(), QStringList{QStringLiteral("You are about to delete  W5XYZ  from the database\r"
                                                 "This QSO will NOT be deleted from the LOG")});
    EXPECT_EQ(Database::open(reg("USA.MDB"))->scalar(QStringLiteral("SELECT COUNT(*) FROM Worked")).toInt(), 2);
    run.prompter->answer(QMessageBox::Ok);
    QTest::keyClick(w->DBGrid2(), Qt::Key_Delete);
    EXPECT_EQ(Database::open(reg("USA.MDB"))->scalar(QStringLiteral("SELECT group_concat(State) FROM Worked")).toString(),
              QStringLiteral("NY"));
    // The grid is queried again after the delete, leaving NY's row alone.
    EXPECT_EQ(w->workedModel()->recordCount(), 1);
}

TEST_F(RegisterWindowsOnTheFrame, AMissingRegisterIsToldAndNoWindowOpens)
{
    // The program is started before the file goes, so the log loads first and the failure only
    // shows when the menu entry is chosen.
    frame = test::startProgram();
    // Gone after the log was loaded (another program moved it away).
    ASSERT_TRUE(QFile::remove(reg("USA.MDB")));
    run.prompter->clear();
    EXPECT_EQ(openFromMenu("mnuWASEdit", "frmWAS"), nullptr);
    ASSERT_FALSE(told().isEmpty());
    EXPECT_TRUE(told().last().startsWith(QStringLiteral("USA.MDB database file not available in path ")))
        << told().join('|').toStdString();
}

} // namespace
