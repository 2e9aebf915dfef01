// "Print &QSL" in the running program: a sheet typed in as an operator types
// it, a start cell clicked, the sheet printed (to a PDF without a printer),
// read back with poppler's tools, and the queue marked.
#include "entry/LogForm.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QCheckBox>
#include <QTabBar>
#include <QTabWidget>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// One word found by pdftotext, with the top-left corner of its box in points.
struct Word {
    QString text;
    double xMin, yMin;
};

// The words of a PDF page with their boxes in points (pdftotext -bbox).
QList<Word> pdfWords(const QString& pdf)
{
    // Waits up to 30 seconds. If the tool is missing or fails, the output is empty and no words
    // come back, so the cell checks below fail.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Only xMin, yMin and the text are captured.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Word{m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return out;
}

// Returns pdfinfo's text, which the test reads for the page count and page size.
QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// 72 points per inch over 25.4 mm per inch. It turns the sheet's millimetres into PDF points and
// also serves as the one-millimetre tolerance.
constexpr double kPtPerMm = 72.0 / 25.4;

} // namespace

TEST(QslLabelsEndToEnd, AnAvery7160SheetFromCellTwoTwoPrintsEveryCallsignInItsPlace)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
    // The log: bureau, direct, a listener, a manager's station, six QSOs with one
    // station and more singles, 24 queued in all, in date order.
    QStringList calls{"G0ABC", "DL1AA", "ON4XX", "ZS6XYZ"};
    for (int i = 0; i < 6; ++i)
        calls << QStringLiteral("W1AW");
    for (int i = 0; i < 14; ++i)
        calls << QStringLiteral("K%1AB").arg(i + 1);
    {
        auto db = Database::open(run.logPath());
        // QSO i is dated i days after the first, so date order is list order. Index 1 is queued
        // direct, index 2 has a listener mark, index 3 carries a via remark, and indexes 4 to 9
        // are on 7.05.
        for (int i = 0; i < calls.size(); ++i) {
            const QString out = i == 1 ? QStringLiteral("D") : i == 2 ? QStringLiteral("L G4XYZ/P") : QStringLiteral("B");
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, Band, Mode, ReportOut, Remarks, QSLOut) "
                                    "VALUES (?, ?, '1200', ?, 'SSB', '59', ?, ?)"),
                     {calls[i], QDate(2026, 1, 1).addDays(i).toString(Qt::ISODate), i >= 4 && i < 10 ? 7.05 : 14.195,
                      i == 3 ? QStringLiteral("QSL via K1ABC") : QString(), out});
        }
    }
    auto frame = test::startProgram();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "FilePrintQSL"));
    QWidget* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmPrintQSL"))
            w = sub->widget();
    ASSERT_NE(w, nullptr);
    // Options, FORMAT: "Apply Latin Zero to QSL Labels ".
    auto* toolbar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    // Clicks the toolbar widget that shows the named action.
    auto clickButton = [&](const char* name) {
        QWidget* b = toolbar->widgetForAction(w->findChild<QAction*>(QString::fromLatin1(name)));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
    // Toolbar button 4 brings up the options tabs.
    clickButton("Toolbar1_Button4");
    auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("Optionstab"));
    ASSERT_TRUE(tabs->isVisible());
    // The tab bar by keys: a click on the first tab, then Right until FORMAT.
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    // At most 20 presses, so a missing FORMAT tab ends at the assertion below instead of a hang.
    for (int n = 0; n < 20 && bar->tabText(bar->currentIndex()) != QLatin1String("FORMAT"); ++n)
        QTest::keyClick(bar, Qt::Key_Right);
    ASSERT_EQ(bar->tabText(bar->currentIndex()), QStringLiteral("FORMAT"));
    auto* zero = w->findChild<QCheckBox*>(QStringLiteral("chkZeroFormat"));
    ASSERT_TRUE(zero->isVisible());
    // Clicked near the left edge, where the check indicator is.
    QTest::mouseClick(zero, Qt::LeftButton, {}, QPoint(8, zero->height() / 2));
    ASSERT_TRUE(zero->isChecked());
    clickButton("Toolbar1_Button4");
    auto box = [w](const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    // 3 across by 7 down gives 21 cells of 66 by 38.1 mm.
    const std::pair<const char*, const char*> sheet[] = {{"txtLabelsAcross", "3"}, {"txtLabelsDown", "7"},
                                                         {"txtLabelWidth", "66.0"}, {"txtLabelHeight", "38.1"},
                                                         {"txtLeftMargin", "7.5"}, {"txtTopMargin", "15.5"}};
    for (const auto& [name, value] : sheet) {
        ASSERT_NE(box(name), nullptr) << name;
        test::typeOver(box(name), QString::fromLatin1(value));
    }
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("SheetGrid"));
    // A header row and a header column come on top of the 7 by 3 cells, hence 8 by 4.
    ASSERT_EQ(grid->rowCount(), 8);
    ASSERT_EQ(grid->columnCount(), 4);
    // Cell (2, 2) is the second label of the second row. Cells before it: 3 + 1 = 4, leaving 21 -
    // 4 = 17 of the 24 queued labels.
    const QPoint cell(grid->columnViewportPosition(2) + grid->columnWidth(2) / 2,
                      grid->rowViewportPosition(2) + grid->rowHeight(2) / 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(grid->item(2, 1)->text(), QString());
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("G0ABC"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblCurrentLabels"))->text(),
              QStringLiteral("Print 17 from total of 24 labels"));

    // Three answers queued for the print's prompts, used in order.
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);
    run.prompter->answer(QMessageBox::Yes);
    run.prompter->answer(QMessageBox::Yes);
    clickButton("Toolbar1_Button14");

    const QString pdf = run.folder.file(QStringLiteral("Output/QSL_Labels.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << run.prompter->shown().size();
    const QString info = pdfInfo(pdf);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();

    const QList<Word> words = pdfWords(pdf);
    // Cell by cell from (2, 2): 17 labels, one QSO each, in date order.
    int row = 2, col = 2;
    // Labels fill left to right, then down, from (2, 2). For the first label, column 2 gives 7.5 +
    // 66 = 73.5 mm, about 208.3 pt, plus 990 / 20 = 49.5 pt. Row 2 gives 15.5 + 38.1 = 53.6 mm,
    // about 151.9 pt, plus 195 / 20 = 9.75 pt.
    for (int i = 0; i < 17; ++i) {
        const bool listener = i == 2;
        const bool manager = i == 3;
        QString call = calls[i];
        // With the zero option on, the zero in this call prints as Ø.
        if (call == QLatin1String("G0ABC"))
            call = QStringLiteral("G\u00d8ABC");
        // The callsign field (the listener's on a listener's card), moved down
        // by the header when a manager's header stands above it.
        const double fieldLeft = listener ? 975 : 990;
        const double fieldTop = 195 + (manager ? 285 : 0);
        if (listener)
            call = QStringLiteral("G4XYZ-P");
        // Field offsets are in twentieths of a point, hence the division by 20.
        const double x = (7.5 + 66.0 * (col - 1)) * kPtPerMm + fieldLeft / 20;
        const double y = (15.5 + 38.1 * (row - 1)) * kPtPerMm + fieldTop / 20;
        bool found = false;
        // A word matches when its text is the call and both coordinates lie within one millimetre.
        for (const Word& wd : words)
            if (wd.text == call && std::abs(wd.xMin - x) < kPtPerMm && std::abs(wd.yMin - y) < kPtPerMm)
                found = true;
        EXPECT_TRUE(found) << call.toStdString() << " in cell " << row << "," << col << " expected at " << x << "," << y;
        if (++col > 3) {
            col = 1;
            ++row;
        }
    }
    bool via = false;
    // pdftotext splits at spaces, so the phrase is looked for as two consecutive words anywhere on
    // the page.
    for (int i = 0; i + 1 < words.size(); ++i)
        if (words[i].text == QLatin1String("QSL") && words[i + 1].text == QLatin1String("Via"))
            via = true;
    EXPECT_TRUE(via);

    // Yes, Yes: the printed QSOs are marked sent, the rest stay queued.
    auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("SELECT QSLOut FROM LOG ORDER BY \"Date\""));
    QStringList marks;
    while (q.next())
        marks << q.value(0).toString();
    // The marks carry the date of the run as dd/MM/yy.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yy"));
    ASSERT_EQ(marks.size(), 24);
    for (int i = 0; i < 24; ++i) {
        // QSOs from index 17 on were not printed and keep B. The direct one gets D plus the date.
        // The listener mark becomes LS- with the slash turned into a hyphen. The rest get B plus
        // the date.
        const QString expected = i >= 17 ? QStringLiteral("B")
            : i == 1                     ? QStringLiteral("D ") + today
            : i == 2                     ? QStringLiteral("LS-G4XYZ-P")
                                         : QStringLiteral("B ") + today;
        EXPECT_EQ(marks[i], expected) << i;
    }
    test::closeFrame(*frame);
}
