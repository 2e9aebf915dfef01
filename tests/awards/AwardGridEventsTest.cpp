// What the award windows do on their grids' events, driven with the mouse and
// keys: the shared pop-up menu's items per grid and column, the data errors a
// grid reports, deletion, text export and printing, and a register replaced
// or removed between two award updates.
#include "AwardFixture.h"
#include "awards/AwardCommands.h"
#include "awards/AwardPopItems.h"
#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "awards/AwardView.h"
#include "awards/AwardWindow.h"
#include "entry/popups/PopMenu.h"
#include "mainwindow/GridOutput.h"
#include "settings/UserConfig.h"

#include <QLabel>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QDir>

using namespace qv;

namespace {

class AwardGridEvents : public test::AwardFixture {
protected:
    void SetUp() override
    {
        AwardFixture::SetUp();
        logContext().LogTableName = QStringLiteral("LOG");
        open("DXCC.MDB")->exec(QStringLiteral(
            "INSERT INTO Worked VALUES ('Canada', 'VE1AA', '2024-01-02', 14, 'SSB', -1, 0, 1),"
            " ('Fed. Rep. of Germany', 'DL1ABC', '2024-01-04', 3.5, 'FT8 ', 0, -1, 230),"
            " ('Fed. Rep. of Germany', 'DL2XYZ', '2024-01-05', 7, 'CW', 0, 0, 230)"));
    }

    // The window shown, as the menu entry opens it.
    std::unique_ptr<AwardWindow> window(const AwardWindowKind& kind)
    {
        auto w = std::make_unique<AwardWindow>(kind, nullptr);
        EXPECT_TRUE(w->open());
        w->resize(1400, 600);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    static int rowOf(QAbstractItemModel* m, int column, const QString& text)
    {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, column).data().toString() == text)
                return r;
        return -1;
    }

    // The right button on a cell: the visible items of the menu that comes up
    // ("caption=tag"), the menu then closed with Escape. Empty when none opens.
    static QStringList rightClick(QTableView* grid, int row, int column)
    {
        QStringList items;
        bool opened = false;
        bool looked = false;
        QTimer::singleShot(50, [&] {
            looked = true;
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = true;
            for (QAction* a : menu->actions())
                if (a->isVisible())
                    items << a->text() + QLatin1Char('=') + a->property("Tag").toString();
            QTest::keyClick(menu, Qt::Key_Escape);
        });
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        const QPoint p = grid->visualRect(at).center();
        QTest::mousePress(grid->viewport(), Qt::RightButton, {}, p);
        QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, p);
        // A menu runs the look in its own loop; without one it comes here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return looked; }, 10000));
        EXPECT_EQ(opened, !items.isEmpty());
        return items;
    }

    // Types text into a cell as the operator does: F2, the text, Enter.
    static void typeInto(QTableView* grid, int row, int column, const QString& text)
    {
        const QModelIndex at = grid->model()->index(row, column);
        grid->scrollTo(at);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(at).center());
        QTest::keyClick(grid, Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : grid->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid stores the text once the editor has had the key.
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(AwardGridEvents, EntityListMenuOffersTheEntityLookUps)
{
    auto w = window(dxccWindowKind());
    QTableView* list = w->DBGrid1();
    const int row = rowOf(list->model(), w->listModel()->fieldIndex(QStringLiteral("Country")), QStringLiteral("CANADA"));
    ASSERT_GE(row, 0);
    const QStringList items = rightClick(list, row, 0);
    EXPECT_EQ(items, (QStringList{"Lookup All CANADA in Log=1", "Lookup CANADA on Map=1||VE<br>CANADA",
                                  "Look Up Any Confirmed CANADA in Log=1", "Look Up QSL Confirmed CANADA in Log=1",
                                  "Look Up NOT QSL Confirmed CANADA in Log=1", "Look Up e'Confirmed CANADA in Log=1",
                                  "Look Up NOT e'Confirmed CANADA in Log=1", "Look Up None Confirmed CANADA in Log=1"}));

    // No log loaded: no menu.
    logContext().LogTableName.clear();
    EXPECT_TRUE(rightClick(list, row, 0).isEmpty());
}

TEST_F(AwardGridEvents, WorkedGridMenuFollowsTheColumn)
{
    auto w = window(dxccWindowKind());
    QTableView* grid = w->DBGrid2();
    AwardGridModel* m = w->workedModel();
    const int dl1 = rowOf(m, 1, QStringLiteral("DL1ABC"));
    const int ve = rowOf(m, 1, QStringLiteral("VE1AA"));
    ASSERT_GE(dl1, 0);
    ASSERT_GE(ve, 0);
    const QString g = QStringLiteral("Fed. Rep. of Germany");
    struct Case {
        int row, column;
        QStringList items;
    };
    const Case cases[] = {
        {dl1, 0, {"Lookup All " + g + " in Log=230"}},
        {dl1, 1, {"Look Up DL1ABC in Log=DL1ABC"}},
        {dl1, 2, {}},
        {dl1, 3, {"Lookup All " + g + " on 3.5=3.5"}},
        {dl1, 4, {}},
        {dl1, 5, {"Look Up Any " + g + " Confirmed in Log=230", "Look Up QSL Confirmed " + g + " in Log=230",
                  "Look Up NOT QSL Confirmed " + g + " in Log=230", "Look Up Not Any Confirmed " + g + " in Log=230"}},
        {ve, 6, {"Look Up Any Canada Confirmed in Log=1", "Look Up e'Confirmed Canada in Log=1",
                 "Look Up NOT e'Confirmed Canada in Log=1", "Look Up Nont Any Confirmed Canada in Log=1"}},
        {dl1, 7, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rightClick(grid, c.row, c.column), c.items) << c.column;
        EXPECT_EQ(w->currentColumn(), c.column);
    }
    // The hidden items carry the entity for the band and "Nont Any" look-ups.
    rightClick(grid, dl1, 3);
    EXPECT_EQ(PopMenu::frmPop().tag(QStringLiteral("mnuPopLookupLogDXCC")), QStringLiteral("230"));
    rightClick(grid, ve, 6);
    EXPECT_EQ(PopMenu::frmPop().tag(QStringLiteral("mnuPopLookupConfirmed")), QStringLiteral("1"));
    // A left click on another cell makes its column the current one.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(ve, 4)).center());
    EXPECT_EQ(w->currentColumn(), 4);
}

TEST_F(AwardGridEvents, WaeWindowTagsItsOwnEntitiesByPrefixAndItsWorkedGridHasNoMenu)
{
    open("WAE.MDB")->exec(QStringLiteral("INSERT INTO Worked VALUES ('Sicily', 'IT9XYZ', '2024-01-02', 14, 'SSB', 0, 0, 1248)"));
    auto w = window(waeWindowKind());
    const int country = w->listModel()->fieldIndex(QStringLiteral("Country"));
    const int sicily = rowOf(w->listModel(), country, QStringLiteral("Sicily"));
    ASSERT_GE(sicily, 0);
    const QStringList items = rightClick(w->DBGrid1(), sicily, 0);
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items.at(0), QStringLiteral("Lookup All Sicily in Log=IT9"));
    EXPECT_EQ(items.at(1), QStringLiteral("Lookup Sicily on Map=IT9||IT9<br>Sicily"));
    // Choosing a look-up of such an entity does nothing and never fails.
    PopMenu::frmPop().run(QStringLiteral("mnuPopLookupLogDXCC"));
    const int italy = rowOf(w->listModel(), country, QStringLiteral("Italy"));
    ASSERT_GE(italy, 0);
    EXPECT_EQ(rightClick(w->DBGrid1(), italy, 0).at(0), QStringLiteral("Lookup All Italy in Log=248"));
    EXPECT_TRUE(rightClick(w->DBGrid2(), 0, 1).isEmpty());
}

TEST(AwardPopItems, RowsWithoutAnEntityOrTextOpenNothing)
{
    const AwardPopRow noCode{QStringLiteral("X"), QStringLiteral("X"), QString(), QVariant(), QVariant()};
    EXPECT_TRUE(entityListPopItems(dxccWindowKind(), noCode).isEmpty());
    const AwardPopRow row{QStringLiteral("Canada"), QString(), QStringLiteral("VE1AA"), 14.0, 1};
    for (int column = 0; column < 8; ++column)
        EXPECT_TRUE(workedGridPopItems(column, QString(), row).isEmpty()) << column;
    // A WAE entity numbered 0 is tagged by its prefix too; a DXCC one keeps its number.
    const AwardPopRow zero{QStringLiteral("Somewhere"), QStringLiteral("XX0"), QString(), QVariant(), 0};
    EXPECT_EQ(entityListPopItems(waeWindowKind(), zero).at(0).tag, QStringLiteral("XX0"));
    EXPECT_EQ(entityListPopItems(dxccWindowKind(), zero).at(0).tag, QStringLiteral("0"));
}

TEST_F(AwardGridEvents, GridErrorsGiveTheirMessages)
{
    auto w = window(dxccWindowKind());
    QTableView* grid = w->DBGrid2();
    AwardGridModel* m = w->workedModel();
    const int ve = rowOf(m, 1, QStringLiteral("VE1AA"));
    ASSERT_GE(ve, 0);

    // 6147: a mode longer than its field: the message, and the cell emptied.
    typeInto(grid, ve, 4, QStringLiteral("OLIVIA-16-500"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Data too long for field or wrong data type ")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT IFNULL(Mode, 'NULL') FROM Worked WHERE Callsign = 'VE1AA'"), QStringLiteral("NULL"));
    // A mode that fits is stored.
    prompter->clear();
    typeInto(grid, ve, 4, QStringLiteral("CW"));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Mode FROM Worked WHERE Callsign = 'VE1AA'"), QStringLiteral("CW"));

    // 6159: two rows chosen and Delete: refused, nothing deleted.
    prompter->clear();
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 0)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, grid->visualRect(m->index(1, 0)).center());
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Error 6159 Multiple deletion NOT allowed")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("3"));

    // 16389: the deletion question answered Cancel: the row stays, nothing more is said.
    prompter->clear();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(ve, 1)).center());
    prompter->answer(QMessageBox::Cancel);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("You are about to delete  VE1AA  from the database\r"
                                                    "This QSO will NOT be deleted from the LOG")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("3"));
    // OK removes the slot from the register.
    prompter->answer(QMessageBox::Ok);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked WHERE Callsign = 'VE1AA'"), QStringLiteral("0"));

    // The entity list's wording of 6147.
    bool clear = false;
    EXPECT_EQ(gridErrorMessage(6147, true, &clear), QStringLiteral("Data too long for field or wrong data type or wrong data type"));
    EXPECT_TRUE(clear);
}

TEST_F(AwardGridEvents, NewRowLineStoresATypedSlotOnceTheOperatorLeavesIt)
{
    auto w = window(dxccWindowKind());
    QTableView* grid = w->DBGrid2();
    AwardGridModel* m = w->workedModel();
    ASSERT_EQ(m->recordCount(), 3);
    const int line = 3;
    ASSERT_EQ(m->rowCount(), line + 1);
    EXPECT_EQ(m->headerData(line, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("*"));
    EXPECT_TRUE(w->lblinfo2()->text().startsWith(QStringLiteral(" List: 3 ")));

    // Each cell is checked as it is typed: input, then what the line holds.
    struct Case {
        int column;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {1, "ve2xyz", "VE2XYZ"},       // upper case
        {3, "x", ""},                   // not a number: the old (empty) value
        {3, "21", "21"},
        {7, "abc", "0"},                // not a number: 0
        {7, "1", "1"},
        {2, "2024-02-31", ""},          // no such date: the old value
        {2, "2024-02-03", "2024-02-03"},
        {0, "Canada", "Canada"},
        {4, "CW", "CW"},
        {5, "yes", "Yes"},
        {6, "y", "No"},                 // only "Yes" is True
    };
    for (const Case& c : cases) {
        typeInto(grid, line, c.column, QString::fromLatin1(c.typed));
        EXPECT_EQ(m->index(line, c.column).data().toString(), QString::fromLatin1(c.shown)) << c.column << c.typed;
    }
    // Nothing is in the register while the operator is still on the line; the
    // one thing said was why the 31st of February was refused.
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("3"));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_TRUE(prompts()[0].startsWith(QStringLiteral("\"2024-02-31\" is not a date"))) << prompts()[0].toStdString();

    // Leaving the line stores the slot as one record.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Country, Callsign, substr(Date, 1, 10), Band, Mode, Confirmed, eConfirmed, Code"
                               " FROM Worked WHERE Callsign = 'VE2XYZ'"),
              QStringLiteral("Canada,VE2XYZ,2024-02-03,21,CW,-1,0,1"));
    EXPECT_EQ(m->recordCount(), 4);
    EXPECT_EQ(m->index(3, 1).data().toString(), QStringLiteral("VE2XYZ"));
    EXPECT_EQ(m->index(4, 1).data().toString(), QString());   // the line, empty again

    // A mode too long for its field: the grid's 6147 answer, and that cell of
    // the line emptied; the line left with nothing else typed stores nothing.
    prompter->clear();
    typeInto(grid, 4, 4, QStringLiteral("OLIVIA-16-500"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Data too long for field or wrong data type ")});
    EXPECT_EQ(m->index(4, 4).data().toString(), QString());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 0)).center());
    QApplication::processEvents();
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("4"));

    // Delete on the line drops what was typed there, without the question.
    prompter->clear();
    typeInto(grid, 4, 1, QStringLiteral("K1ZZ"));
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(m->index(4, 1).data().toString(), QString());
    // A right click on the line opens no menu: it is no slot yet.
    EXPECT_TRUE(rightClick(grid, 4, 1).isEmpty());

    // A row typed and left there when the window closes is stored.
    typeInto(grid, 4, 1, QStringLiteral("K2ZZ"));
    typeInto(grid, 4, 7, QStringLiteral("291"));
    w->close();
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign || ':' || Code FROM Worked WHERE Callsign LIKE 'K%'"), QStringLiteral("K2ZZ:291"));
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("5"));
}

// The worked grid's Date cell reads a date as the operator writes it (the
// entry window's "15 Dec 2026", day first, ISO) and says why it keeps the old
// one; the count line follows a slot added on the new-row line.
TEST_F(AwardGridEvents, DateCellTakesTheOperatorsDatesAndTheCountFollowsANewSlot)
{
    auto w = window(dxccWindowKind());
    QTableView* grid = w->DBGrid2();
    AwardGridModel* m = w->workedModel();
    const int row = rowOf(m, 1, QStringLiteral("VE1AA"));
    ASSERT_GE(row, 0);
    struct Case {
        const char* typed;
        const char* stored;
        bool refused;
    };
    const Case cases[] = {
        {"15 Dec 2026", "2026-12-15", false},
        {"14/12/2026", "2026-12-14", false},
        {"13.12.2026", "2026-12-13", false},
        {"12-12-2026", "2026-12-12", false},
        {"2026-12-11", "2026-12-11", false},
        {"31/02/2026", "2026-12-11", true},
        {"yesterday", "2026-12-11", true},
    };
    for (const Case& c : cases) {
        prompter->clear();
        typeInto(grid, row, 2, QString::fromLatin1(c.typed));
        EXPECT_EQ(rows("DXCC.MDB", "SELECT substr(Date, 1, 10) FROM Worked WHERE Callsign = 'VE1AA'"), QLatin1String(c.stored))
            << c.typed;
        EXPECT_EQ(m->index(row, 2).data().toString(), QLatin1String(c.stored)) << c.typed;
        if (c.refused) {
            ASSERT_EQ(prompts().size(), 1) << c.typed;
            EXPECT_TRUE(prompts()[0].contains(QStringLiteral("is not a date: the date stays as it was")))
                << prompts()[0].toStdString();
        } else {
            EXPECT_TRUE(prompts().isEmpty()) << c.typed << ": " << prompts().join(QLatin1Char('|')).toStdString();
        }
    }

    // A slot typed on the new-row line: once stored, the count line says so.
    EXPECT_TRUE(w->lblinfo2()->text().startsWith(QStringLiteral(" List: 3 "))) << w->lblinfo2()->text().toStdString();
    typeInto(grid, 3, 1, QStringLiteral("K1ZZ"));
    typeInto(grid, 3, 2, QStringLiteral("15 Dec 2026"));
    typeInto(grid, 3, 7, QStringLiteral("291"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(m->index(0, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->recordCount() == 4; }, 5000));
    EXPECT_EQ(rows("DXCC.MDB", "SELECT substr(Date, 1, 10) FROM Worked WHERE Callsign = 'K1ZZ'"), QStringLiteral("2026-12-15"));
    EXPECT_TRUE(w->lblinfo2()->text().startsWith(QStringLiteral(" List: 4 "))) << w->lblinfo2()->text().toStdString();
}

TEST_F(AwardGridEvents, WaeWorkedGridHasNoNewRowLine)
{
    auto w = window(waeWindowKind());
    EXPECT_EQ(w->workedModel()->rowCount(), w->workedModel()->recordCount());
}

// The chart window belongs to the program's charts; while they register none,
// a double click on the entity list opens nothing and changes nothing, in the
// views of Country, Prefix, Code and in the all-column view alike.
TEST_F(AwardGridEvents, EntityListDoubleClickWithoutAChartWindowChangesNothing)
{
    auto w = window(dxccWindowKind());
    const QString before = rows("DXCC.MDB", "SELECT COUNT(*) || ':' || SUM(Code) FROM DXCC");
    for (int view : {4, 6}) {
        w->Toolbar1_ButtonClick(view);
        QTableView* list = w->DBGrid1();
        ASSERT_GT(list->model()->rowCount(), 0);
        const QPoint p = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, p);
        QTest::keyClick(list, Qt::Key_Escape);
        QApplication::processEvents();
    }
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) || ':' || SUM(Code) FROM DXCC"), before);
}

TEST_F(AwardGridEvents, TextExportAndPrintingOfEitherGrid)
{
    userConfig().identity.OperatorCallsign = QStringLiteral("G4TST");
    auto w = window(dxccWindowKind());
    // Button 21, Yes: the worked grid through the shared text export.
    prompter->answer(QMessageBox::Yes);
    prompter->answer(QMessageBox::Yes);
    w->Toolbar1_ButtonClick(21);
    const QByteArray text = home.read(QStringLiteral("Output/DXCC.TXT"));
    EXPECT_EQ(text.count("\r\n"), 3);
    EXPECT_TRUE(text.contains("\"DL1ABC\",")) << text.constData();
    EXPECT_EQ(gridTag(w->DBGrid2()), 3);

    // Button 22, No then Yes: only the entity list is printed (to a PDF where no printer is).
    prompter->clear();
    prompter->answer(QMessageBox::No);
    prompter->answer(QMessageBox::Yes);
    w->Toolbar1_ButtonClick(22);
    ASSERT_GE(prompts().size(), 2);
    EXPECT_EQ(prompts().at(0).left(11), QStringLiteral("PRINT DXCC "));
    EXPECT_TRUE(prompts().at(0).endsWith(QStringLiteral("\" 'NO' IF YOU WANT COUNTRY LIST")));
    EXPECT_TRUE(prompts().at(1).startsWith(QStringLiteral("PRINT DXCC COUNTRY  ")));
    EXPECT_EQ(gridTag(w->DBGrid1()), w->listModel()->rowCount());
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("Output/DXCC.pdf"))));

    // The WAE window prints with its button 21.
    auto wae = window(waeWindowKind());
    prompter->clear();
    prompter->answer(QMessageBox::No);
    prompter->answer(QMessageBox::No);
    wae->Toolbar1_ButtonClick(21);
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts().at(0).startsWith(QStringLiteral("PRINT WAE ")));
    EXPECT_TRUE(prompts().at(1).startsWith(QStringLiteral("PRINT WAE COUNTRY  ")));
}

// With Output not a folder (a file stands in its place), Export and Yes
// write nothing and the operator reads why, from every award window's Export
// button, clicked as the operator clicks it.
TEST_F(AwardGridEvents, AnExportThatCannotBeWrittenNamesTheReason)
{
    QDir(home.file(QStringLiteral("Output"))).removeRecursively();
    home.write(QStringLiteral("Output"), "not a folder");
    // DXCC's worked grid, the other windows' lists (their worked grids are empty here).
    struct Case {
        const AwardWindowKind& kind;
        int button;
        QMessageBox::StandardButton data;
    };
    const Case cases[] = {{dxccWindowKind(), 21, QMessageBox::Yes},
                          {waeWindowKind(), 20, QMessageBox::No},
                          {wazWindowKind(), 14, QMessageBox::No}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.objectName.toStdString());
        auto w = window(c.kind);
        prompter->clear();
        prompter->answer(c.data);
        QWidget* export_ = w->buttonWidget(c.button);
        ASSERT_NE(export_, nullptr);
        QTest::mouseClick(export_, Qt::LeftButton, {}, export_->rect().center());
        ASSERT_FALSE(prompts().isEmpty());
        EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("EXPORT FAILED: "))) << prompts().join("|").toStdString();
        EXPECT_TRUE(prompts().last().contains(QStringLiteral("Output"))) << prompts().last().toStdString();
        EXPECT_EQ(prompter->shown().back().title, QStringLiteral("EXPORTING TEXT"));
        EXPECT_FALSE(prompts().join("|").contains(QStringLiteral("DONE!")));
        EXPECT_EQ(home.read(QStringLiteral("Output")), QByteArray("not a folder"));
    }
}

// A damaged register: the update writes nothing and says so, with where the
// repair is; its window says it once however many grids and views meet it,
// and no count stands over its empty list. Each award window does the same.
TEST_F(AwardGridEvents, ADamagedRegisterIsToldOnceAndCountsNothing)
{
    const QByteArray damaged(4096, '\x7f');
    home.write(QStringLiteral("Logs/K1ABC/WAZ.MDB"), damaged);
    const QString wazCorrupt = QStringLiteral("WAZ DATABASE MAY BE CORRUPT - REPAIR\r\n"
                                              "Menu/File/Maintenance/File Maintenance - REPAIR");
    QuickWAZUpdate(14, QStringLiteral("DL1ABC"), QDate(2024, 2, 1), 14, QStringLiteral("CW"), QString(), true);
    EXPECT_EQ(prompts(), QStringList{wazCorrupt});
    // The next QSOs meet the same damage: it was said.
    QuickWAZUpdate(14, QStringLiteral("DL2ABC"), QDate(2024, 2, 1), 21, QStringLiteral("CW"), QString(), true);
    QuickWAZUpdate(14, QStringLiteral("DL3ABC"), QDate(2024, 2, 2), 7, QStringLiteral("SSB"), QString(), true);
    EXPECT_EQ(prompts(), QStringList{wazCorrupt});
    EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/WAZ.MDB")), damaged);

    struct Case {
        const AwardWindowKind& kind;
        const char* file;
        const char* told;
        QList<int> views;
    };
    const Case cases[] = {
        {wazWindowKind(), "WAZ.MDB", "WAZ", {6, 7, 12}},
        {dxccWindowKind(), "DXCC.MDB", "DXCC", {8, 9, 16}},
        {waeWindowKind(), "WAE.MDB", "WAE", {8, 9}},
        {iotaWindowKind(), "IOTA.MDB", "IOTA", {4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        home.write(QStringLiteral("Logs/K1ABC/") + QString::fromLatin1(c.file), damaged);
        prompter->clear();
        auto w = window(c.kind);
        const QString corrupt = QString::fromLatin1(c.told)
            + QStringLiteral(" DATABASE MAY BE CORRUPT - REPAIR\r\nMenu/File/Maintenance/File Maintenance - REPAIR");
        EXPECT_EQ(prompts(), QStringList{corrupt});
        EXPECT_EQ(w->listModel()->rowCount(), 0);
        EXPECT_TRUE(w->lblinfo()->text().startsWith(QStringLiteral("Error: 3343"))) << w->lblinfo()->text().toStdString();
        EXPECT_EQ(w->lblinfo2()->text(), QString()) << "the number stands once, under the list";
        // The views clicked as the operator clicks them: nothing told again.
        for (int view : c.views) {
            QWidget* b = w->buttonWidget(view);
            ASSERT_NE(b, nullptr) << view;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            EXPECT_FALSE(w->lblinfo()->text().contains(QStringLiteral("Zones"))) << view;
            EXPECT_FALSE(w->lblinfo2()->text().contains(QStringLiteral("3343"))) << view;
        }
        EXPECT_EQ(prompts(), QStringList{corrupt});
        EXPECT_EQ(home.read(QStringLiteral("Logs/K1ABC/") + QString::fromLatin1(c.file)), damaged);
    }
}

TEST_F(AwardGridEvents, EachUpdateWritesTheFileNowAtTheRegistersName)
{
    double code = 1;
    QuickDXCCUpdate(QStringLiteral("Canada"), QStringLiteral("VE3ZZ"), QDate(2024, 2, 1), 21, QStringLiteral("CW"),
                    QString(), false, false, code);
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked WHERE Callsign = 'VE3ZZ'"), QStringLiteral("1"));

    // Replaced by another file (a restored back-up): the next update writes there.
    const QString path = reg("DXCC.MDB");
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".old")));
    ASSERT_TRUE(QFile::copy(home.file(QStringLiteral("TPL/DXCC.TPL")), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QuickDXCCUpdate(QStringLiteral("Canada"), QStringLiteral("VE3ZZ"), QDate(2024, 2, 1), 21, QStringLiteral("CW"),
                    QString(), false, false, code);
    EXPECT_EQ(rows("DXCC.MDB", "SELECT Callsign FROM Worked"), QStringLiteral("VE3ZZ"));

    // Its slot table rebuilt in an older layout by another program: the layout is
    // checked again and the operator told, nothing written.
    {
        auto db = open("DXCC.MDB");
        db->exec(QStringLiteral("DROP TABLE Worked"));
        db->exec(QStringLiteral("CREATE TABLE Worked (Country VARCHAR(50), Callsign VARCHAR(15), Code INTEGER, Date DATETIME,"
                                " Band SINGLE, Mode VARCHAR(10), Confirmed YESNO, eConfirmed YESNO)"));
        db->exec(QStringLiteral("INSERT INTO Worked (Country, Code) VALUES ('Kept', 1)"));
    }
    prompter->clear();
    QuickDXCCUpdate(QStringLiteral("Canada"), QStringLiteral("VE3ZZ"), QDate(2024, 2, 1), 28, QStringLiteral("CW"),
                    QString(), false, false, code);
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("YOUR DXCC DATABASE NEEDS UPDATING TO NEW FORMAT\r\n"
                                                    "Menu/File/Maintenance/ Update DXCC DATABASE")});
    EXPECT_EQ(rows("DXCC.MDB", "SELECT COUNT(*) FROM Worked"), QStringLiteral("1"));

    // Removed: the update does nothing and makes no file.
    QFile::remove(path);
    EXPECT_TRUE(awardRegisterPath(QStringLiteral("DXCC.MDB")).isEmpty());
    QuickDXCCUpdate(QStringLiteral("Canada"), QStringLiteral("VE3ZZ"), QDate(2024, 2, 1), 28, QStringLiteral("CW"),
                    QString(), false, false, code);
    EXPECT_FALSE(QFile::exists(path));
}
