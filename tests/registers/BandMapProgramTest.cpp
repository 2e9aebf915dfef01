// The DXCC band chart and the DXCC log report in the running program: opened
// from the Reports menu by mouse, exported (Bandmap.txt equals its golden
// file) and printed (PDFs read back with pdftotext).
#include "ReportProgram.h"

#include "registers/band/BandMapWindow.h"
#include "registers/reports/DxccLogReportWindow.h"
#include "support/SmallDisk.h"
#include "support/Unwritable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace qv::test {
namespace {

// Four QSOs over three entity codes: 339 twice (14.2 and 21.1), 230 on 14.1 and 223 on 7.0. Three
// codes give the caption its worked count of 3, and the 14 MHz pair from 339 and 230 is what the
// 14 row of the chart counts as 2.
const ReportQso kMapLog[] = {
    {"JA1ABC", "2020-03-05", 14.2, "A1A", 339, "B", ""},
    {"JA1XYZ", "2020-03-06", 21.1, "J3E", 339, "", ""},
    {"DL1ABC", "2020-05-01", 14.1, "J3E", 230, "", ""},
    {"G3ABC", "2020-06-01", 7.0, "A1A", 223, "", ""},
};

// Adds only seedRegister to the shared report fixture, for the tests that need the DXCC register
// filled as well as the log.
class ReportsProgram : public ReportProgramTest {
protected:
    // The award register as the award checks leave it after those QSOs.
    void seedRegister()
    {
        // Called in each test after startWithLog, which starts the program on kMapLog for the
        // operator G4ABC whose folder holds this register.
        auto dxcc = Database::open(folder_.file(QStringLiteral("Logs/G4ABC/DXCC.MDB")));
        // The rows match kMapLog one for one. The flag columns take -1 and 0: 339 has Confirmed
        // set and 230 has eConfirmed set, so two entities count as confirmed and 223 counts only
        // as worked, giving "WKD: 3   CFMD: 2".
        dxcc->exec(QStringLiteral("INSERT INTO Worked (Code, Callsign, Band, Mode, Confirmed, eConfirmed) VALUES "
                                  "(339, 'JA1ABC', 14, 'A1A', -1, 0), (339, 'JA1XYZ', 21, 'J3E', 0, 0), "
                                  "(230, 'DL1ABC', 14, 'J3E', 0, -1), (223, 'G3ABC', 7, 'A1A', 0, 0)"));
    }
};

TEST_F(ReportsProgram, BandMapExportsAndPrints)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kMapLog));
    seedRegister();
    // The chart opens from its Reports menu entry; its first caption uses the "TOTAL DXCC" word of
    // the operator's own band list.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandMap"));
    auto* w = reportWindow<BandMapWindow>("frmBandMap");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("G4ABC: TOTAL DXCC WKD: 3   CFMD: 2"));
    // Button2 switches the chart to the five-band set. Only the caption word changes, because
    // every seeded QSO is on 7, 14 or 21 and all three are in that set.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("G4ABC: 5 BAND DXCC WKD: 3   CFMD: 2"));
    QStandardItemModel* m = w->gridModel();
    // 14 MHz: W row 2 in all (JA, DL), C row 2 in all.
    EXPECT_EQ(m->item(4, 0)->text(), QStringLiteral("14"));
    EXPECT_EQ(m->item(4, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(m->item(5, 2)->text(), QStringLiteral("2"));

    prompter_->clear();
    // Button6 exports the chart as CSV into the Output folder. The first message names the folder
    // and file, and the last one reports the count written.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    ASSERT_NO_FATAL_FAILURE(expectGolden(QStringLiteral("Output/Bandmap.txt"), "Bandmap.txt"));
    ASSERT_GE(shownTexts().size(), 2);
    EXPECT_EQ(shownTexts().first(), QStringLiteral("EXPORTING DATA AS CSV delimited text file\r\nFile is saved in ")
                                        + folder_.file(QStringLiteral("Output")) + QStringLiteral(" folder as 'Bandmap.txt'"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DONE!  Exported: 11"));

    prompter_->clear();
    // Button7 prints the chart to Output/Bandmap.pdf, which pdfText reads back as plain text.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button7"));
    // pdftotext gives runs of blanks as one.
    const QString text = pdfText(folder_.file(QStringLiteral("Output/Bandmap.pdf"))).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvane DXCC Band Map"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("G4ABC: 5 BAND DXCC WKD: 3 CFMD: 2"))) << text.toStdString();
    // All blanks are removed before this check, so the W-C heading is found however its parts are
    // spaced in the PDF.
    EXPECT_TRUE(QString(text).remove(QLatin1Char(' ')).contains(QStringLiteral("W-C"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1"))) << text.toStdString();
}

// The band chart's CSV export where the disk lets it down: "Disk full" and
// a read-only file are said as such, the earlier Bandmap.txt stays as it was,
// and nothing half-written is left beside it.
TEST_F(ReportsProgram, BandMapExportOnAFullOrReadOnlyDiskKeepsTheEarlierFile)
{
    // The test is skipped rather than failed when the machine cannot mount the small disk.
    test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small disk: " << disk.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(startWithLog(kMapLog));
    seedRegister();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBandMap"));
    auto* w = reportWindow<BandMapWindow>("frmBandMap");
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));

    // Points the Output folder at the small disk, so the earlier Bandmap.txt written just below
    // lands on it.
    ASSERT_TRUE(outputOn(disk.path()));
    const QByteArray earlier("\"an earlier chart\";\r\n");
    {
        QFile f(folder_.file(QStringLiteral("Output/Bandmap.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    // After this the disk has no free space. The space is taken by a .filler file, which is
    // removed further down.
    ASSERT_TRUE(disk.fill());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("SaveasCSV  61   Disk full"))) << shownTexts().last().toStdString();
    EXPECT_TRUE(shownTexts().last().contains(QStringLiteral("the old file is kept"))) << shownTexts().last().toStdString();
    EXPECT_EQ(folder_.read(QStringLiteral("Output/Bandmap.txt")), earlier);
    // A plain QDir::Files listing leaves out the dot-named filler. A single Bandmap.txt therefore
    // shows that the failed export left no second file beside it.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList{QStringLiteral("Bandmap.txt")});

    // Gives the space back, so the next failure comes only from the read-only file.
    QFile::remove(disk.path() + QStringLiteral("/.filler"));
    {
        // The file is unwritable only while this scope lasts, so the last export below can write
        // it again.
        test::Unwritable locked(folder_.file(QStringLiteral("Output/Bandmap.txt")));
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
        ASSERT_FALSE(shownTexts().isEmpty());
        EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("SaveasCSV  70   Read-only file"))) << shownTexts().last().toStdString();
        EXPECT_EQ(folder_.read(QStringLiteral("Output/Bandmap.txt")), earlier);
    }

    // With space and write access back, the export succeeds and matches the same golden file. The
    // two failures left the window's data as it was.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("DONE!  Exported: 11"));
    ASSERT_NO_FATAL_FAILURE(expectGolden(QStringLiteral("Output/Bandmap.txt"), "Bandmap.txt"));
}

// No seedRegister here: the report is built from the log that startWithLog wrote.
TEST_F(ReportsProgram, DxccLogReportListsWorkedEntitiesAndPrints)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kMapLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCDisplay0"));
    auto* w = reportWindow<DxccLogReportWindow>("frmDXCCDisplay");
    ASSERT_NE(w, nullptr);
    // Before any filter the grid lists more than 300 entities. Choosing 14 MHz and the A1A mode
    // and then pressing Button5 leaves only 339, whose JA1ABC QSO is the one on 14 with that mode.
    EXPECT_GT(w->gridModel()->rowCount(), 300);
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar2_14"));
    // The mode button is found by its mode name, and then clicked by its object name.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, qPrintable(w->modeButton(QStringLiteral("A1A"))->objectName())));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button5"));
    ASSERT_EQ(w->gridModel()->rowCount(), 1);
    EXPECT_EQ(w->gridModel()->item(0, 2)->text(), QStringLiteral("339"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Log DXCC Report 1 Worked  entities"));

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button9"));
    // The test does not fix the PDF's file name, so it expects exactly one *.pdf in Output and
    // reads that one.
    const QStringList pdfs = QDir(folder_.file(QStringLiteral("Output"))).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(QLatin1Char(' ')).toStdString();
    const QString text = pdfText(folder_.file(QStringLiteral("Output/") + pdfs.first()));
    EXPECT_TRUE(text.contains(QStringLiteral("Quorvane DXCC report for G4ABC"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("JAPAN"))) << text.toStdString();

    // The detached copy replaces the owned one.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuDXCCDisplay1"));
    // Counts only visible top-level windows with the report's object name, so a second window left
    // open would make this 2.
    int open = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("frmDXCCDisplay") && t->isVisible())
            ++open;
    EXPECT_EQ(open, 1);
}

} // namespace
} // namespace qv::test
