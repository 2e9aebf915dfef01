// The QSO charts window in the running program: Reports > Charts by mouse, the
// charts drawn from the log file, a year picked from the list, the values
// shown, the chart printed (a PDF read back with pdftotext) and copied.
#include "ReportProgram.h"

#include "platform/chart/ChartControl.h"
#include "registers/charts/QsoChartWindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>

namespace qv::test {
namespace {

// Three QSOs fall in 2020 (two in March, one in November), one in July 2021 and one in December
// 2019.
const ReportQso kChartLog[] = {
    {"DL1ABC", "2020-03-01", 14.0, "A1A", 230, "B", "B"},
    {"DL2ABC", "2020-03-15", 7.0, "J3E", 230, "V", "B"},
    {"JA1XYZ", "2021-07-01", 21.3, "FT8", 339, "", "D"},
    {"K1ABC", "2019-12-31", 1.8, "A1A", 291, "", ""},
    {"F5ABC", "2020-11-11", 144.3, "J3E", 227, "BV", ""},
};

class QsoChartsProgram : public ReportProgramTest {
protected:
    // The year list is typed into: its list opens with a click on its arrow.
    void pickYear(QComboBox* box, const QString& text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0);
        // The click goes 6 pixels in from the right edge, on the arrow, because the editable box
        // takes clicks on its text field.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 2000));
        // This wait keeps the opening click and the item click from falling within one
        // double-click interval.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QRect r = list->visualRect(box->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        // Waiting for the list to close confirms that the pick was taken.
        ASSERT_TRUE(QTest::qWaitFor([list] { return !list->isVisible(); }, 2000));
    }

    QStringList labels(const ChartControl* c) const
    {
        QStringList out;
        for (int r = 0; r < c->rowCount(); ++r)
            out << c->rowLabel(r);
        return out;
    }
    // Reads column 0 of each row as text, one string per row.
    QStringList values(const ChartControl* c) const
    {
        QStringList out;
        for (int r = 0; r < c->rowCount(); ++r)
            out << c->data(r, 0);
        return out;
    }
};

TEST_F(QsoChartsProgram, ChartsFromTheMenuYearPrintAndClipboard)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kChartLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuCharts"));
    auto* w = reportWindow<QsoChartWindow>("frmGraph");
    ASSERT_NE(w, nullptr);
    ChartControl* chart = w->MSChart1();
    EXPECT_EQ(chart->title(), QStringLiteral("QSO's per MONTH - ALL TIME"));
    // The counts are March 2, July 1 (2021), November 1 and December 1 (2019), all with no
    // restriction.
    EXPECT_EQ(values(chart), (QStringList{"0", "0", "2", "0", "0", "0", "1", "0", "0", "0", "1", "1"}));
    EXPECT_TRUE(w->Label1()->text().startsWith(QStringLiteral("Graph from Database G4ABC.LOG ( LOG )  Restriction: NONE")))
        << w->Label1()->text().toStdString();

    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button3"));
    // OUT counts the B, B and D marks. IN counts B and BV, and LoTW counts V and BV. The rate is 2
    // of 3, shown as 66 %, so the percentage is cut off rather than rounded.
    EXPECT_EQ(labels(chart), (QStringList{"QSL OUT: 3", "QSL IN: 2", "Verified (LoTW): 2"}));
    EXPECT_EQ(chart->footnote(), QStringLiteral("Percentage QSL return Rate : 66 %"));

    // A year picked from the list redraws the chart shown, for that year.
    ASSERT_NO_FATAL_FAILURE(pickYear(w->txtTextYear(), QStringLiteral("2020")));
    EXPECT_EQ(chart->title(), QStringLiteral("QSL OUT / QSL IN CHART in YEAR 2020"));
    // In 2020 OUT drops to 2, because the 2021 "D" no longer counts. IN and LoTW keep their 2020
    // rows.
    EXPECT_EQ(labels(chart), (QStringList{"QSL OUT: 2", "QSL IN: 2", "Verified (LoTW): 2"}));

    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button5"));
    EXPECT_EQ(chart->title(), QStringLiteral("MY SELECTED BAND USE in YEAR 2020"));
    EXPECT_EQ(labels(chart), (QStringList{"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"}));
    // Only 7, 14 and 144 have 2020 QSOs. The 21.3 QSO is from 2021 and the 1.8 QSO from 2019, so
    // both stay 0.
    EXPECT_EQ(values(chart), (QStringList{"0", "0", "1", "0", "1", "0", "0", "0", "0", "0", "1", "0"}));

    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button6"));
    // The operator (a UK callsign) logs A1A and J3E.
    EXPECT_EQ(labels(chart), (QStringList{"A1A", "J3E", "FT8"}));
    // In 2020 A1A is only the 14.0 QSO, J3E covers 7.0 and 144.3, and FT8 is 0 because its QSO is
    // from 2021.
    EXPECT_EQ(values(chart), (QStringList{"1", "2", "0"}));

    // Back to the operator's bands, values on, printed.
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button4"));
    EXPECT_EQ(chart->title(), QStringLiteral("BAND USE in YEAR 2020"));
    QTest::mouseClick(w->Command1(), Qt::LeftButton);
    EXPECT_EQ(w->Command1()->text(), QStringLiteral("Hide Values"));
    EXPECT_TRUE(chart->valueLabelsVisible(0));
    // The prompter is emptied so the last text shown comes from this print.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button9"));
    // With no printer the chart goes to Output/GRAPHS.pdf, and a message names the file.
    const QString pdf = folder_.file(QStringLiteral("Output/GRAPHS.pdf"));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().last().startsWith(QStringLiteral("NO PRINTER - PRINTED TO FILE:"))) << shownTexts().last().toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("BAND USE in YEAR 2020"))) << text.toStdString();
    // ">1296" is in the printed text, which shows that this chart uses the fixed band rows.
    for (const char* label : {"1.8", "3.5", "144", "432", ">1296"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(label))) << label << "\n" << text.toStdString();

    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button8"));
    const QImage picture = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(picture.isNull());
    int ink = 0;
    // Every second pixel in each direction is sampled. More than 100 non-white samples shows the
    // copied image is not blank.
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            if (picture.pixel(x, y) != qRgb(255, 255, 255))
                ++ink;
    EXPECT_GT(ink, 100);

    // Values hidden again: the next print shows none of them.
    QTest::mouseClick(w->Command1(), Qt::LeftButton);
    EXPECT_EQ(w->Command1()->text(), QStringLiteral("Show Values"));
}

TEST_F(QsoChartsProgram, ATypedYearThatIsNoYearIsNoRestriction)
{
    ASSERT_NO_FATAL_FAILURE(startWithLog(kChartLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuCharts"));
    auto* w = reportWindow<QsoChartWindow>("frmGraph");
    ASSERT_NE(w, nullptr);
    // Each text that is not a year sets the box back to NONE and draws the all-time chart, where
    // March (row 2) holds 2.
    for (const char* typed : {"2100", "20x5", "1899"}) {
        ASSERT_NO_FATAL_FAILURE(retype(w->txtTextYear(), QString::fromLatin1(typed)));
        ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));
        EXPECT_EQ(w->MSChart1()->title(), QStringLiteral("QSO's per MONTH - ALL TIME")) << typed;
        EXPECT_EQ(w->txtTextYear()->currentText(), QStringLiteral("NONE")) << typed;
        EXPECT_EQ(w->MSChart1()->data(2, 0), QStringLiteral("2")) << typed;
    }
    ASSERT_NO_FATAL_FAILURE(retype(w->txtTextYear(), QStringLiteral("2021")));
    ASSERT_NO_FATAL_FAILURE(clickToolButton(w, "Toolbar1_Button2"));
    EXPECT_EQ(w->MSChart1()->title(), QStringLiteral("QSO's per MONTH in YEAR 2021"));
    // With 2021 only the July QSO counts: row 6 is 1 and March is 0.
    EXPECT_EQ(w->MSChart1()->data(6, 0), QStringLiteral("1"));
    EXPECT_EQ(w->MSChart1()->data(2, 0), QStringLiteral("0"));
}

} // namespace
} // namespace qv::test
