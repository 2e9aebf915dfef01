// The plug-in searches driven by the operator: the shipped examples listed by
// category, a value with a quote that runs, the export to Output/CUSTOM.TXT
// and the print read back from its PDF; a cell of the results edited into the
// log, refused by the rule of a whole QSO, or kept by a locked file.
#include "SeededLog.h"
#include "logdb/QsoRule.h"
#include "support/program/Hands.h"
#include "support/program/TitleBar.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

using namespace qv;

namespace {

// The log every test seeds, one row per QSO. The remark of G3ABC holds a quote; the search with a
// quote looks for it, and the locked and refused edits must leave it as it is. The bands are 14.0,
// 7.0 and 14.025, so a search on 14 must find two QSOs and a search on 7 must find one.
const test::SeedQso kPluginLog[] = {
    {"G3ABC", "2024-01-01", "1200", 14.0, "CW", "op O'BRIEN"},
    {"K1AA", "2024-02-01", "1300", 7.0, "SSB", "nice"},
    // As the entry window writes it: the frequency, not the band's round value.
    {"DL1ABC", "2024-03-01", "1400", 14.025, "SSB", "from the rig"},
};

// Drives the plug-in search window and its results window by their object names. It reads the
// outcome back through the results grid, the log page, the prompter's messages and the log file.
class PluginSearchRun : public test::SeededLogTest {
protected:
    // Looks only at the visible subwindows of the frame's MDI area and returns the inner widget
    // whose object name matches. A window that is closed or hidden reads as null, and the tests
    // wait on that null to see a close take effect.
    QWidget* child(const char* name) const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                return sub->widget();
        return nullptr;
    }
    // Selects a search by its exact title in the list of the search window. Exactly one entry must
    // match, or the helper fails and returns at once. It clicks the centre of that entry's
    // rectangle in the list's viewport, so the list reacts as it would to an operator's mouse.
    void choose(const QString& title)
    {
        auto* list = child("frmPluginSearch")->findChild<QListWidget*>(QStringLiteral("ListPlugs"));
        const auto items = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
    // The plug-in file of the edit tests: a search of one table, and one that counts.
    void writeEditPlugins()
    {
        // Uses CRLF line ends and two sections. EditQsos reads one table and puts the first box
        // into a LIKE, so a call with no wildcard finds only that call. CountedCalls groups and
        // counts, which makes its rows ones that cannot be edited. Each edit test writes this file
        // after the start and before it opens the search window.
        folder_.write(QStringLiteral("Plugins/Edits.qvp"),
                      "[PluginInfo]\r\nPluginName=Edits\r\n"
                      "[EditQsos]\r\nPlugInTitle=QSOs to edit\r\nCategory=Edits\r\nBox1Title=Call\r\n"
                      "SQL=SELECT Callsign, Date, Band, Remarks, Mode FROM :TABLENAME: WHERE Callsign LIKE ':BOX1:'\r\n"
                      "ExclusiveDB=LOG\r\n"
                      "[CountedCalls]\r\nPlugInTitle=Calls counted\r\nCategory=Edits\r\n"
                      "SQL=SELECT Callsign, Count(*) AS N FROM :TABLENAME: GROUP BY Callsign\r\nExclusiveDB=LOG\r\n");
    }
    // Search > Custom, the category Edits, the search, the call typed and Search.
    QTableView* runEditSearch(const QString& title, const QString& call = {})
    {
        // Uses EXPECT rather than ASSERT because gtest allows ASSERT only in functions that return
        // void. The test then gets null back and fails on its own ASSERT_NE of the grid.
        chooseMenu("mnuSearch1");
        QWidget* search = child("frmPluginSearch");
        EXPECT_NE(search, nullptr);
        if (!search)
            return nullptr;
        pickFromList(search->findChild<QComboBox*>(QStringLiteral("ComboCat")), QStringLiteral("Edits"));
        choose(title);
        // The counted search has no box, so the call is typed only when one is given.
        if (!call.isEmpty())
            retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), call);
        // Command2 is the search window's Search button. The grid returned belongs to the results
        // window, which is found again after the click.
        QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        return child("frmPlugSearchResult")->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    }
    // A double-click on the cell, its text taken with the keys, the new text typed and Enter.
    void editCell(QTableView* grid, int row, int column, const QString& text)
    {
        // Fails at once, and returns, when the search gave no grid.
        ASSERT_NE(grid, nullptr);
        const QModelIndex cell = grid->model()->index(row, column);
        // Scrolls first, so that visualRect gives a point that can be clicked on the screen.
        grid->scrollTo(cell);
        ASSERT_NO_FATAL_FAILURE(test::doubleClickOnScreen(grid->viewport(), grid->visualRect(cell).center()));
        // The editor counts as open once the focus is inside the grid but is no longer the grid
        // itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [grid] {
                QWidget* f = QApplication::focusWidget();
                return f && f != grid && grid->isAncestorOf(f);
            },
            5000))
            << "no editor opened in the cell";
        // Selects the cell's old text, so that what is typed next replaces it rather than adding
        // to it.
        ASSERT_NO_FATAL_FAILURE(selectAllByKeys());
        // Held in a QPointer because the grid may delete the editor when it closes. The wait below
        // then reads null instead of a dangling pointer.
        QPointer<QWidget> editor = QApplication::focusWidget();
        test::typeText(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid takes the value and closes its editor once the key is done
        // (a write that waits for a locked file takes the busy wait first).
        ASSERT_TRUE(QTest::qWaitFor([&] { return !editor || !editor->isVisible(); }, 30000)) << "the editor stayed open";
    }
    // The first message shown since `from` that starts with the text.
    std::optional<QString> toldSince(size_t from, const QString& start) const
    {
        // Searches only from index `from` onward. The tests take the prompter's count just before
        // an edit, so a message from an earlier step can never match.
        for (size_t i = from; i < prompter_->shown().size(); ++i)
            if (prompter_->shown().at(i).text.startsWith(start))
                return prompter_->shown().at(i).text;
        return std::nullopt;
    }
    // The line above the results' grid.
    QString editingLine() const
    {
        // A missing or hidden label gives a text that no real line has, so the comparison fails
        // and prints something readable.
        auto* line = child("frmPlugSearchResult")->findChild<QLabel*>(QStringLiteral("lblEditing"));
        return line && line->isVisible() ? line->text() : QStringLiteral("(no line above the grid)");
    }
    // The text the log page shows for a QSO's column.
    QString logPageCell(const QString& call, const QString& column) const
    {
        // Finds the callsign column and the wanted column by their header text, with case ignored.
        // If either one is not found, the row loop does not run and the placeholder is returned.
        // For example, asking for "Remarks" of K1AA reads the first row whose callsign is K1AA.
        QAbstractItemModel* m = frame_->pageForm()->PageGrid()->model();
        int callColumn = -1, wanted = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString head = m->headerData(c, Qt::Horizontal).toString();
            if (head.compare(QLatin1String("Callsign"), Qt::CaseInsensitive) == 0)
                callColumn = c;
            if (head.compare(column, Qt::CaseInsensitive) == 0)
                wanted = c;
        }
        for (int r = 0; r < m->rowCount() && callColumn >= 0 && wanted >= 0; ++r)
            if (m->index(r, callColumn).data().toString() == call)
                return m->index(r, wanted).data().toString();
        return QStringLiteral("(not on the log page)");
    }
    void clickTool(const char* name)
    {
        // The button is found through its action's object name and clicked at its centre, as an
        // operator's mouse would.
        auto* bar = child("frmPlugSearchResult")->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QAction* a = bar->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        QWidget* b = bar->widgetForAction(a);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
};

} // namespace

TEST_F(PluginSearchRun, TheExamplesRunWithAQuoteExportAndPrint)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    QWidget* search = child("frmPluginSearch");
    QWidget* results = child("frmPlugSearchResult");
    ASSERT_NE(search, nullptr);
    ASSERT_NE(results, nullptr);
    auto* categories = search->findChild<QComboBox*>(QStringLiteral("ComboCat"));
    QStringList shown;
    for (int i = 0; i < categories->count(); ++i)
        shown << categories->itemText(i);
    // The shipped examples offer exactly these three categories, in this order.
    EXPECT_EQ(shown, (QStringList{"(General)", "Log", "Note pad"}));
    ASSERT_NO_FATAL_FAILURE(pickFromList(categories, QStringLiteral("Log")));
    // The Log category lists three searches.
    EXPECT_EQ(search->findChild<QListWidget*>(QStringLiteral("ListPlugs"))->count(), 3);

    // A value with a quote in it.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Remarks containing a text")));
    auto* box = search->findChild<QLineEdit*>(QStringLiteral("txtInput_0"));
    ASSERT_TRUE(box->isVisible());
    // The quote inside O'BRIEN must reach the search intact: only G3ABC's remark holds it, so
    // exactly one record is found.
    ASSERT_NO_FATAL_FAILURE(retype(box, QStringLiteral("O'BRIEN")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(results->findChild<QLabel*>(QStringLiteral("lblRecordsFound"))->text(), QStringLiteral("Records Found: 1"));
    auto* grid = results->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("G3ABC"));

    // Export: the rows land in Output/CUSTOM.TXT.
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Yes);
    // Toolbar1_Button4 is the export. The quoted callsign must appear in the file, and the whole
    // file is printed when it does not.
    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button4"));
    EXPECT_TRUE(folder_.read(QStringLiteral("Output/CUSTOM.TXT")).contains("\"G3ABC\"")) << folder_.read(QStringLiteral("Output/CUSTOM.TXT")).constData();

    // Print: without a printer it becomes Output/CUSTOM.pdf, read back as text.
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button6"));
    const QString pdf = folder_.file(QStringLiteral("Output/CUSTOM.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    // Reads the PDF back as text with pdftotext; the "-" argument sends that text to its standard
    // output. The wait allows up to 60 seconds.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("G3ABC"))) << printed.toStdString();
    // The printed page carries the heading with the log's owner.
    EXPECT_TRUE(printed.contains(QStringLiteral("Quorvane Custom search Databases of G4ABC"))) << printed.toStdString();

    // A band that is no number is refused before anything runs.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("QSOs on a band since a day")));
    // "abc" in the band box must stop the search before it runs, leaving "Error in Search
    // Criteria: " as the newest message.
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("abc")));
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_1")), QStringLiteral("01/01/2024")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("Error in Search Criteria: ")));
    // Band 7 with the day 01/01/2024 matches only K1AA (7.0, 2024-02-01).
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("7")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(results->findChild<QLabel*>(QStringLiteral("lblRecordsFound"))->text(), QStringLiteral("Records Found: 1"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("K1AA"));
    // 20 m holds the whole-MHz QSO and the one at 14.025, by value or by name.
    for (const QString& band : {QStringLiteral("14"), QStringLiteral("20M")}) {
        ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), band));
        QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        ASSERT_EQ(grid->model()->rowCount(), 2) << band.toStdString();
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("G3ABC"));
        EXPECT_EQ(grid->model()->index(1, 0).data().toString(), QStringLiteral("DL1ABC"));
    }
    // The day as DD/MM/YYYY, and every value whole in its column.
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("01/03/2024"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString text = grid->model()->index(r, c).data().toString();
            // Every column must be strictly wider than the text of each of its cells, so that no
            // value is cut off.
            EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }

    // The information entry only shows its help.
    ASSERT_NO_FATAL_FAILURE(pickFromList(categories, QStringLiteral("(General)")));
    // The information entry has nothing to run, so its Search button stays disabled.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("About plug-in searches")));
    EXPECT_FALSE(search->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
}

TEST_F(PluginSearchRun, ASearchTheEditorSavedIsListedOnReopen)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    // Command3 on the search window opens the plug-in editor.
    QTest::mouseClick(child("frmPluginSearch")->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QWidget* editor = child("frmEditor");
    ASSERT_NE(editor, nullptr);
    auto* save = editor->findChild<QPushButton*>(QStringLiteral("Command2"));
    // Save stays disabled until New (Command3 of the editor) starts a file.
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);   // New
    ASSERT_TRUE(save->isEnabled());
    auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NO_FATAL_FAILURE(clickInto(text));
    // Ctrl+End puts the cursor at the end of what New wrote, and the lines below are added after
    // it.
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("PlugInTitle=Calls of the day"));
    // The help title follows the key on the line being typed: PlugInTitle shows as "Plugin Title".
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("lblHelpTitle"))->text(), QStringLiteral("Plugin Title"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("Category=Mine"));
    QTest::keyClick(text, Qt::Key_Return);
    // The day from Box1 goes into the query between # signs.
    QTest::keyClicks(text, QStringLiteral("SQL=SELECT Callsign FROM :TABLENAME: WHERE Date = #:BOX1:#"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("Box1Title=Day"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("ExclusiveDB=LOG"));

    // Save: the file dialog takes the name as the operator types it.
    QTimer::singleShot(200, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_End);
        // End and then Shift+Home select whatever name the dialog offers, so "Mine.qvp" replaces
        // it.
        QTest::keyClick(name, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(name, QStringLiteral("Mine.qvp"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder_.file(QStringLiteral("Plugins/Mine.qvp"))); }, 5000));

    // Closed and opened again: the new search is listed and runs.
    // (a click into the results, then Ctrl+F4 as the operator closes them)
    ASSERT_NO_FATAL_FAILURE(activate());
    QWidget* results = child("frmPlugSearchResult");
    auto* resultGrid = results->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    // A click at (5, 5) in the results grid makes its subwindow the active one, so the Ctrl+F4
    // below goes to it.
    QTest::mouseClick(resultGrid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->mdiArea()->activeSubWindow() == results->parentWidget(); }, 2000));
    QTest::keyClick(results->parentWidget(), Qt::Key_F4, Qt::ControlModifier);
    // Closing the results window also takes the search window away, and the test waits for that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("frmPluginSearch") == nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    QWidget* search = child("frmPluginSearch");
    ASSERT_NE(search, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickFromList(search->findChild<QComboBox*>(QStringLiteral("ComboCat")), QStringLiteral("Mine")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Calls of the day")));
    // 01/02/2024 is read day first, matching K1AA's 2024-02-01.
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("01/02/2024")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* grid = child("frmPlugSearchResult")->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("K1AA"));
}

TEST_F(PluginSearchRun, TheSearchWindowClosedWithItsXComesBack)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    QWidget* search = child("frmPluginSearch");
    ASSERT_NE(search, nullptr);

    // Closed with its X, then back through the results' Show/Hide.
    ASSERT_NO_FATAL_FAILURE(test::clickMdiCloseButton(search));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("frmPluginSearch") == nullptr; }, 2000));
    // Toolbar1_Button2 is the results window's Show/Hide, which brings the search window back.
    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("frmPluginSearch") != nullptr; }, 2000));

    // Closed again, then back through Search > Custom; it still searches.
    ASSERT_NO_FATAL_FAILURE(test::clickMdiCloseButton(child("frmPluginSearch")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("frmPluginSearch") == nullptr; }, 2000));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    search = child("frmPluginSearch");
    ASSERT_NE(search, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickFromList(search->findChild<QComboBox*>(QStringLiteral("ComboCat")), QStringLiteral("Log")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("QSOs with a callsign")));
    // The * in K1* is a wildcard, so it finds K1AA and no other call of the seeded log.
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("K1*")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* grid = child("frmPlugSearchResult")->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("K1AA"));
}

TEST_F(PluginSearchRun, AnEditedCellLandsInItsQsoAndOnTheLogPage)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    QTableView* grid = runEditSearch(QStringLiteral("QSOs to edit"), QStringLiteral("K1AA"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // A search of one table invites editing in the line above its grid.
    EXPECT_TRUE(editingLine().startsWith(QStringLiteral("Double-click a cell to change it"))) << editingLine().toStdString();
    // Starts from the seeded remark, so the change can be seen.
    ASSERT_EQ(logPageCell(QStringLiteral("K1AA"), QStringLiteral("Remarks")), QStringLiteral("nice"));

    // Column 3 is Remarks, going by the order of the columns in EditQsos.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 3, QStringLiteral("fixed on the grid")));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'K1AA'")), QStringLiteral("fixed on the grid"));
    // Only the QSO that was edited changes; G3ABC keeps its remark.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("op O'BRIEN"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("fixed on the grid"));
    // The log page refreshes on its own; the test waits up to 5 s for that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return logPageCell(QStringLiteral("K1AA"), QStringLiteral("Remarks")) == QLatin1String("fixed on the grid"); }, 5000))
        << logPageCell(QStringLiteral("K1AA"), QStringLiteral("Remarks")).toStdString();

    // A day typed as the grid shows it, a call in small letters.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 1, QStringLiteral("02/02/2024")));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT substr(Date, 1, 10) FROM LOG WHERE Callsign = 'K1AA'")), QStringLiteral("2024-02-02"));
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), QStringLiteral("02/02/2024"));
    // The call is stored in capitals. The row is found again by its remark because its callsign
    // has changed.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 0, QStringLiteral("k1ab")));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Callsign FROM LOG WHERE Remarks = 'fixed on the grid'")), QStringLiteral("K1AB"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logPageCell(QStringLiteral("K1AB"), QStringLiteral("Remarks")) == QLatin1String("fixed on the grid"); }, 5000));
}

// A mode typed into the grid goes in as the keyboard's save stores it: in the
// spelling of the operator's mode list, J3E for this G operator's "ssb". One
// the mode table does not know is refused and the stored mode kept.
TEST_F(PluginSearchRun, AModeTypedIntoTheGridIsStoredInTheSpellingOfTheOperatorsList)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    QTableView* grid = runEditSearch(QStringLiteral("QSOs to edit"), QStringLiteral("G3ABC"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Column 4 is the mode, seeded as CW.
    ASSERT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("CW"));
    // "ssb" is stored as this operator's mode list spells it, J3E, and the cell and the log page
    // show the same.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 4, QStringLiteral("ssb")));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Mode FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("J3E"));
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("J3E"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logPageCell(QStringLiteral("G3ABC"), QStringLiteral("Mode")) == QLatin1String("J3E"); }, 5000))
        << logPageCell(QStringLiteral("G3ABC"), QStringLiteral("Mode")).toStdString();

    const size_t before = prompter_->shown().size();
    // An unknown mode is refused; the message names it in capitals, ZZ.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 4, QStringLiteral("zz")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldSince(before, QStringLiteral("NOT CHANGED")).has_value(); }, 5000));
    EXPECT_TRUE(toldSince(before, QStringLiteral("NOT CHANGED"))->contains(QStringLiteral("ZZ is not in the mode table")))
        << toldSince(before, QStringLiteral("NOT CHANGED"))->toStdString();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Mode FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("J3E"));
    EXPECT_EQ(grid->model()->index(0, 4).data().toString(), QStringLiteral("J3E"));
}

TEST_F(PluginSearchRun, AnEditOfTheQsoTheEntryWindowShowsIsShownThere)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    LogEntryLink* entry = frame_->logEntry();
    ASSERT_NE(entry, nullptr);
    // A click on K1AA's row of the log page shows that QSO in the entry window.
    QTableView* page = frame_->pageForm()->PageGrid();
    // Scans every cell of each row for K1AA; the outer loop stops at the first row found.
    int row = -1;
    for (int r = 0; r < page->model()->rowCount() && row < 0; ++r)
        for (int c = 0; c < page->model()->columnCount(); ++c)
            if (page->model()->index(r, c).data().toString() == QLatin1String("K1AA"))
                row = r;
    ASSERT_GE(row, 0);
    // Clicks column 0 of that row, which is enough to select the QSO.
    const QModelIndex at = page->model()->index(row, 0);
    page->scrollTo(at);
    ASSERT_NO_FATAL_FAILURE(test::clickAt(page->viewport(), page->visualRect(at).center()));
    // Waits until the entry window shows K1AA; the callsign is trimmed before it is compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry->callsignText().trimmed() == QLatin1String("K1AA"); }, 5000))
        << entry->callsignText().toStdString();
    const QString shown = QStringLiteral("K1AA");
    ASSERT_EQ(entry->remarksText(), QStringLiteral("nice"));
    // Searches for the same QSO that the entry window holds.
    QTableView* grid = runEditSearch(QStringLiteral("QSOs to edit"), shown);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 3, QStringLiteral("seen in the entry window")));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = '") + shown + QLatin1Char('\'')),
              QStringLiteral("seen in the entry window"));
    // The entry window must take the new remark without a new click on the log page.
    EXPECT_TRUE(QTest::qWaitFor([&] { return entry->remarksText() == QLatin1String("seen in the entry window"); }, 5000))
        << entry->remarksText().toStdString();
}

TEST_F(PluginSearchRun, AnEditTheRuleRefusesIsToldAndNotWritten)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    QTableView* grid = runEditSearch(QStringLiteral("QSOs to edit"), QStringLiteral("K1AA"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Keeps the band the cell showed, to compare with what is shown after the refusal.
    const QString band = grid->model()->index(0, 2).data().toString();
    const size_t before = prompter_->shown().size();
    // Band 20 for K1AA's SSB QSO of 2024-02-01 is refused by the rule for a whole QSO.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 2, QStringLiteral("20")));
    // The rule's own words for the QSO as it would have been.
    QsoRuleInput asEdited{QStringLiteral("K1AA"), QDate(2024, 2, 1), QStringLiteral("2024-02-01"), QStringLiteral("1300"),
                          QStringLiteral("1300"), 20, QStringLiteral("20"), QStringLiteral("SSB")};
    const QString words = CheckWholeQso(asEdited).words;
    ASSERT_FALSE(words.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldSince(before, QStringLiteral("NOT CHANGED")).has_value(); }, 5000));
    EXPECT_TRUE(toldSince(before, QStringLiteral("NOT CHANGED"))->contains(words)) << toldSince(before, QStringLiteral("NOT CHANGED"))->toStdString();
    // The stored band stays 7.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'K1AA'")), QStringLiteral("7"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), band) << "the cell shows the stored value";
}

TEST_F(PluginSearchRun, AnEditOfALockedLogIsToldAndTheCellKeepsItsValue)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    QTableView* grid = runEditSearch(QStringLiteral("QSOs to edit"), QStringLiteral("G3ABC"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const size_t before = prompter_->shown().size();
    {
        // Another program holds the log's write lock.
        auto other = Database::open(logPath());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        // The grid's write waits on the lock; editCell allows 30 s for its editor to close.
        ASSERT_NO_FATAL_FAILURE(editCell(grid, 0, 3, QStringLiteral("written while locked")));
        // Releases the lock; the connection closes at the end of the block.
        other->exec(QStringLiteral("ROLLBACK"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return toldSince(before, QStringLiteral("NOT CHANGED")).has_value(); }, 5000));
    // The locked write is told with NOT CHANGED, and the stored remark is kept.
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Remarks FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("op O'BRIEN"));
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("op O'BRIEN"));
}

TEST_F(PluginSearchRun, CountedRowsSayWhyTheyCannotBeEdited)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    writeEditPlugins();
    QTableView* grid = runEditSearch(QStringLiteral("Calls counted"));
    ASSERT_NE(grid, nullptr);
    // One row for each of the three distinct calls.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(editingLine(), QStringLiteral("These results count, group or merge rows: they cannot be edited here."));
    const QModelIndex cell = grid->model()->index(0, 0);
    // Cleared first, so that text on the clipboard can only have come from the double-click.
    QGuiApplication::clipboard()->clear();
    ASSERT_NO_FATAL_FAILURE(test::doubleClickOnScreen(grid->viewport(), grid->visualRect(cell).center()));
    // The double-click copies the row and opens no editor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 5000));
    QWidget* f = QApplication::focusWidget();
    // Focus on a widget inside the grid other than the grid itself would mean that an editor
    // opened.
    EXPECT_FALSE(f && f != grid && grid->isAncestorOf(f)) << "an editor opened";
}
