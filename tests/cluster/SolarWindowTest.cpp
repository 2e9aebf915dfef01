// The solar database in the running program: the node's WWV and WCY lines
// stored by cluster-1, the window from Database > SOLAR by the mouse, its
// charts, the period boxes typed, a grid edit, the text export and the print
// read back from its PDF.
#include "ClusterDriving.h"
#include "ScriptedNode.h"

#include "cluster/ui/SolarWindow.h"
#include "platform/chart/ChartControl.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The first visible solar window among the frame's children, or nullptr when none is open; the
// last test relies on the nullptr.
SolarWindow* solarWindow(LogMdi& frame)
{
    for (auto* w : frame.findChildren<SolarWindow*>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// A box's text replaced by keys, as the operator types over it.
void typeOver(QWidget* window, const char* name, const QString& text)
{
    auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    ASSERT_NO_FATAL_FAILURE(qv::test::retype(box, text));
}

// The text of the newest message the prompter has shown, or an empty string when none has been
// shown yet.
QString lastShown(const ScriptedPrompter& p)
{
    return p.shown().empty() ? QString() : p.shown().back().text;
}

// Runs pdftotext with its layout kept and "-" as the output, so the text comes back on standard
// output. It waits at most 30 seconds, and gives an empty string when the tool fails or is
// missing.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A grid cell edited as the operator does: a double-click, the text typed, Enter.
void editCell(QTableView* grid, int row, int column, const QString& text)
{
    const QModelIndex at = grid->model()->index(row, column);
    grid->scrollTo(at);
    const QPoint p = grid->visualRect(at).center();
    // A single click first selects the cell, so the double-click that follows opens its editor.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, p);
    // The cell's editor, opened over the cell.
    QLineEdit* editor = nullptr;
    // Polls for up to 3 seconds for a visible line editor inside the viewport.
    ASSERT_TRUE(test::waitFor(
        [&] {
            for (auto* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    editor = e;
            return editor != nullptr;
        },
        3000));
    // Ctrl+A selects the old text, so the typed keys replace it rather than add to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor has to close before the caller reads the model; an editor still open means Enter
    // did not commit.
    ASSERT_TRUE(test::waitFor(
        [&] {
            for (auto* e : grid->viewport()->findChildren<QLineEdit*>())
                if (e->isVisible())
                    return false;
            return true;
        },
        3000))
        << "the editor stays open";
}

} // namespace

TEST(SolarWindow, NodeReportsChartedEditedExportedAndPrinted)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The node sends one WWV and one WCY line, then keeps the link open so the window stays
    // connected.
    test::ScriptedNode node({
        "SEND WWV de DK0WCY <18>:   SFI=70, A=5, K=1, No Storms",
        "SEND WCY de DK0WCY-1 <21> : K=2 expK=3 A=8 R=26 SFI=75 SA=qui GMF=qui Au=no",
        "HOLD",
    });
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    // Both boxes are ticked so each kind of report is stored in the cluster database.
    ASSERT_NO_FATAL_FAILURE(drive.tickOptions({{"Add to Cluster Database", "AutoAdd_1"},
                                               {"Add to Cluster Database", "AutoAdd_2"}}));
    ASSERT_NO_FATAL_FAILURE(drive.connect());
    const QString clusterFile = run.folder.file(QStringLiteral("Data/Cluster.MDB"));
    // The WWV and WCY lines share the WWV table, so two rows means both arrived. The file is
    // reopened read-only on each poll, for up to 20 seconds.
    ASSERT_TRUE(test::waitFor(
        [&] { return Database::open(clusterFile, Database::Mode::ReadOnly)->scalar("SELECT COUNT(*) FROM WWV").toInt() == 2; },
        20000))
        << "node heard: " << node.received().join(" | ").toStdString();

    // Database > SOLAR by the mouse.
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*drive.frame, "mnuSolar"));
    SolarWindow* solar = solarWindow(*drive.frame);
    ASSERT_NE(solar, nullptr);
    EXPECT_EQ(solar->windowTitle(), "SOLAR DATABASE");
    // The period boxes open on the current year and month, the months zero-padded, and LOWDATE
    // holds today as dd/MM/yyyy.
    const QDate today = QDate::currentDate();
    const QString year = QString::number(today.year());
    EXPECT_EQ(solar->findChild<QLineEdit*>("LowYear")->text(), year);
    EXPECT_EQ(solar->findChild<QLineEdit*>("HighYear")->text(), year);
    EXPECT_EQ(solar->findChild<QSpinBox*>("LowMonth")->text(), QString::asprintf("%02d", today.month()));
    EXPECT_EQ(solar->findChild<QSpinBox*>("HighMonth")->text(), QString::asprintf("%02d", today.month()));
    EXPECT_EQ(solar->findChild<QLineEdit*>("LOWDATE")->text(), today.toString("dd/MM/yyyy"));

    // Opened on this month's days: the flux of today is (70 + 75) / 2, the half to even.
    ChartControl* chart = solar->MSChart1();
    ASSERT_TRUE(chart->isVisible());
    // One chart row per day of the month, so today is row day - 1.
    EXPECT_EQ(chart->rowCount(), today.daysInMonth());
    EXPECT_EQ(chart->title(), "SFI Index for " + QLocale().monthName(today.month()) + ", " + year);
    EXPECT_EQ(chart->data(today.day() - 1, 0), "72");

    // This button adds the A and K columns beside the flux. Half to even turns 6.5 into 6 and 1.5
    // into 2.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button5"));
    ASSERT_EQ(chart->columnCount(), 3);
    EXPECT_EQ(chart->columnLabel(1), "A Index");
    EXPECT_EQ(chart->data(today.day() - 1, 1), "6") << "A (5 + 8) / 2 = 6.5";
    EXPECT_EQ(chart->data(today.day() - 1, 2), "2") << "K (1 + 2) / 2 = 1.5";

    // The years typed: the wrong way round, then one missing, then a range.
    ASSERT_NO_FATAL_FAILURE(typeOver(solar, "LowYear", "2021"));
    ASSERT_NO_FATAL_FAILURE(typeOver(solar, "HighYear", "2019"));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button2"));
    EXPECT_EQ(lastShown(*run.prompter), "Incorrect year range");
    EXPECT_EQ(chart->columnCount(), 3) << "nothing was drawn";
    ASSERT_NO_FATAL_FAILURE(typeOver(solar, "HighYear", ""));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button3"));
    EXPECT_EQ(lastShown(*run.prompter), "Enter Year YYYY");
    // Last year to this year, charted as K by year: one row per year, with row 1 labelled with
    // this year.
    ASSERT_NO_FATAL_FAILURE(typeOver(solar, "LowYear", QString::number(today.year() - 1)));
    ASSERT_NO_FATAL_FAILURE(typeOver(solar, "HighYear", year));
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button4"));
    EXPECT_EQ(chart->title(), "K Index for " + QString::number(today.year() - 1) + " - " + year);
    ASSERT_EQ(chart->rowCount(), 2);
    EXPECT_EQ(chart->rowLabel(1), year);
    // This year's K is (1 + 2) / 2 = 1.5, which rounds to the even 2. Last year has no reports and
    // charts 0.
    EXPECT_EQ(chart->data(1, 0), "2");
    EXPECT_EQ(chart->data(0, 0), "0");

    // Chart Type nine times comes back to the 2-D line.
    for (int i = 0; i < 9; ++i)
        ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button6"));
    // After the nine clicks the window reports chart type 3, which the chart shows as a line.
    EXPECT_EQ(solar->chartType(), 3);
    EXPECT_EQ(chart->kind(), ChartControl::Kind::Line);

    // Switch to the grid; a K index typed as text keeps the old value, a number is stored.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button1"));
    QTableView* grid = solar->WWVGrid();
    ASSERT_TRUE(grid->isVisible());
    // Row order in the grid is not fixed, so the row holding SFI 70 is found by its column 1 text.
    // Column 3 holds K.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    const int flux70 = grid->model()->index(0, 1).data().toString() == "70" ? 0 : 1;
    // Text that is not a number is refused, and the cell keeps its K of 1.
    ASSERT_NO_FATAL_FAILURE(editCell(grid, flux70, 3, "abc"));
    EXPECT_EQ(grid->model()->index(flux70, 3).data().toString(), "1");
    ASSERT_NO_FATAL_FAILURE(editCell(grid, flux70, 3, "4"));
    EXPECT_EQ(grid->model()->index(flux70, 3).data().toString(), "4");
    // The edit is written through to the file: a fresh read-only open sees K 4 on the SFI 70 row.
    EXPECT_EQ(Database::open(clusterFile, Database::Mode::ReadOnly)->scalar("SELECT KIndex FROM WWV WHERE SFI = 70").toInt(),
              4);

    // Export from the first row: two questions, then Output/Solar.TXT.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    // Both answers are queued before the click, because the questions come while the export button
    // is being handled.
    run.prompter->answer(QMessageBox::Yes);
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button7"));
    EXPECT_EQ(lastShown(*run.prompter), "DONE!  Exported: 2");
    // Splitting on '\n' gives three parts: the two records and the empty text after the last
    // newline.
    const QList<QByteArray> lines = run.folder.read("Output/Solar.TXT").split('\n');
    ASSERT_EQ(lines.size(), 3) << run.folder.read("Output/Solar.TXT").toStdString();
    const QByteArray day = today.toString("dd/MM/yyyy").toLatin1();
    // Each record is quoted fields joined by commas, in this order: date, SFI, A, K, then the
    // remarks. The file's rows follow the grid's order, so the same index finds the SFI 70 record.
    EXPECT_TRUE(lines[flux70].startsWith(QByteArray("\"" + day + "\",\"70\",\"5\",\"4\",\"No Storms"))) << lines[flux70].toStdString();
    // A record ends with a comma after its last quoted field, then a carriage return before the
    // newline.
    EXPECT_TRUE(lines[0].endsWith("\",\r"));

    // Print: the question, then, with no printer, a PDF in Output.
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button9"));
    const QString pdf = run.folder.file("Output/Solar_Database.pdf");
    // On failure, the last message shown explains why no PDF was written.
    ASSERT_TRUE(QFile::exists(pdf)) << lastShown(*run.prompter).toStdString();
    const QString printed = pdfText(pdf);
    // The printout must carry its title line, today's date and the KIndex column heading.
    EXPECT_TRUE(printed.contains("Quorvane Solar Database of G4ABC")) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromLatin1(day))) << printed.toStdString();
    EXPECT_TRUE(printed.contains("KIndex")) << printed.toStdString();
}

TEST(SolarWindow, AnEmptyTableHasNothingToChartOrExport)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // A seeded run with no reports stored, so the solar table is empty.
    auto frame = test::startProgram();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuSolar"));
    SolarWindow* solar = solarWindow(*frame);
    ASSERT_NE(solar, nullptr);
    // With no data the year box stays empty and the months span 01 to 12.
    EXPECT_EQ(solar->findChild<QLineEdit*>("LowYear")->text(), "");
    EXPECT_EQ(solar->findChild<QSpinBox*>("LowMonth")->text(), "01");
    EXPECT_EQ(solar->findChild<QSpinBox*>("HighMonth")->text(), "12");
    EXPECT_EQ(solar->MSChart1()->title(), "No Data Found in Solar Database");
    EXPECT_EQ(solar->MSChart1()->rowCount(), 0);
    // Charting with an empty year asks for a year.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button2"));
    EXPECT_EQ(lastShown(*run.prompter), "Enter Year YYYY");
    // The Yes is queued for the export question; with no rows the export stops and no file is
    // created.
    run.prompter->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(test::clickTool(solar, "Toolbar1_Button7"));
    EXPECT_EQ(lastShown(*run.prompter), "NOTHING TO EXPORT");
    EXPECT_FALSE(QFile::exists(run.folder.file("Output/Solar.TXT")));
    test::closeFrame(*frame);
}

TEST(SolarWindow, WithoutClusterMdbNothingOpensAndNothingIsSaid)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    // The database file is removed only after the program has started, so only opening the solar
    // window meets its absence.
    ASSERT_TRUE(QFile::remove(run.folder.file("Data/Cluster.MDB")));
    // Counts the messages so far, to prove the menu adds none.
    const size_t said = run.prompter->shown().size();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuSolar"));
    EXPECT_EQ(solarWindow(*frame), nullptr);
    EXPECT_EQ(run.prompter->shown().size(), said);
    test::closeFrame(*frame);
}
