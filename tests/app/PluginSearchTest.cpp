// The plug-in searches driven by the operator: the shipped examples listed by
// category, a value with a quote that runs, the export to Output/CUSTOM.TXT
// and the print read back from its PDF.
#include "SeededLog.h"
#include "support/program/TitleBar.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

using namespace qv;

namespace {

const test::SeedQso kPluginLog[] = {
    {"G3ABC", "2024-01-01", "1200", 14.0, "CW", "op O'BRIEN"},
    {"K1AA", "2024-02-01", "1300", 7.0, "SSB", "nice"},
    // As the entry window writes it: the frequency, not the band's round value.
    {"DL1ABC", "2024-03-01", "1400", 14.025, "SSB", "from the rig"},
};

class PluginSearchRun : public test::SeededLogTest {
protected:
    QWidget* child(const char* name) const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String(name))
                return sub->widget();
        return nullptr;
    }
    void choose(const QString& title)
    {
        auto* list = child("frmPluginSearch")->findChild<QListWidget*>(QStringLiteral("ListPlugs"));
        const auto items = list->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << title.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
    }
    void clickTool(const char* name)
    {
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
    EXPECT_EQ(shown, (QStringList{"(General)", "Log", "Note pad"}));
    ASSERT_NO_FATAL_FAILURE(pickFromList(categories, QStringLiteral("Log")));
    EXPECT_EQ(search->findChild<QListWidget*>(QStringLiteral("ListPlugs"))->count(), 3);

    // A value with a quote in it.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Remarks containing a text")));
    auto* box = search->findChild<QLineEdit*>(QStringLiteral("txtInput_0"));
    ASSERT_TRUE(box->isVisible());
    ASSERT_NO_FATAL_FAILURE(retype(box, QStringLiteral("O'BRIEN")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_EQ(results->findChild<QLabel*>(QStringLiteral("lblRecordsFound"))->text(), QStringLiteral("Records Found: 1"));
    auto* grid = results->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("G3ABC"));

    // Export: the rows land in Output/CUSTOM.TXT.
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button4"));
    EXPECT_TRUE(folder_.read(QStringLiteral("Output/CUSTOM.TXT")).contains("\"G3ABC\"")) << folder_.read(QStringLiteral("Output/CUSTOM.TXT")).constData();

    // Print: without a printer it becomes Output/CUSTOM.pdf, read back as text.
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(clickTool("Toolbar1_Button6"));
    const QString pdf = folder_.file(QStringLiteral("Output/CUSTOM.pdf"));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("G3ABC"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Quorvane Custom search Databases of G4ABC"))) << printed.toStdString();

    // A band that is no number is refused before anything runs.
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("QSOs on a band since a day")));
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("abc")));
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_1")), QStringLiteral("01/01/2024")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("Error in Search Criteria: ")));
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
            EXPECT_GT(grid->columnWidth(c), grid->fontMetrics().horizontalAdvance(text)) << text.toStdString();
        }

    // The information entry only shows its help.
    ASSERT_NO_FATAL_FAILURE(pickFromList(categories, QStringLiteral("(General)")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("About plug-in searches")));
    EXPECT_FALSE(search->findChild<QPushButton*>(QStringLiteral("Command2"))->isEnabled());
}

TEST_F(PluginSearchRun, ASearchTheEditorSavedIsListedOnReopen)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kPluginLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    QTest::mouseClick(child("frmPluginSearch")->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    QWidget* editor = child("frmEditor");
    ASSERT_NE(editor, nullptr);
    auto* save = editor->findChild<QPushButton*>(QStringLiteral("Command2"));
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);   // New
    ASSERT_TRUE(save->isEnabled());
    auto* text = editor->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NO_FATAL_FAILURE(clickInto(text));
    QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(text, QStringLiteral("PlugInTitle=Calls of the day"));
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("lblHelpTitle"))->text(), QStringLiteral("Plugin Title"));
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, QStringLiteral("Category=Mine"));
    QTest::keyClick(text, Qt::Key_Return);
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
    QTest::mouseClick(resultGrid->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame_->mdiArea()->activeSubWindow() == results->parentWidget(); }, 2000));
    QTest::keyClick(results->parentWidget(), Qt::Key_F4, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return child("frmPluginSearch") == nullptr; }, 3000));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuSearch1"));
    QWidget* search = child("frmPluginSearch");
    ASSERT_NE(search, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickFromList(search->findChild<QComboBox*>(QStringLiteral("ComboCat")), QStringLiteral("Mine")));
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Calls of the day")));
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
    ASSERT_NO_FATAL_FAILURE(retype(search->findChild<QLineEdit*>(QStringLiteral("txtInput_0")), QStringLiteral("K1*")));
    QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    auto* grid = child("frmPlugSearchResult")->findChild<QTableView*>(QStringLiteral("dbgrid1"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("K1AA"));
}
