// The statistics chart: values handed over as text, the picture it puts on the
// clipboard, and the PDF it prints read back with pdftotext.
#include "platform/chart/ChartControl.h"

#include <QClipboard>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QTest>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qv {
namespace {

QString chartPdfText(const ChartControl& chart, const QString& pdf)
{
    // The PDF is printed landscape at high resolution, then pdftotext reads its text back.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageOrientation(QPageLayout::Landscape);
    // A failed print returns a marker that holds none of the checked texts, so every check fails
    // and shows the marker.
    if (!chart.print(printer))
        return QStringLiteral("<print failed>");
    QProcess p;
    // With "-" as its output, pdftotext writes to standard output. If the tool is missing or runs
    // past 60 s, the text is empty or cut short and the checks fail.
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The month chart of a log: twelve labelled rows, one series.
void fillMonths(ChartControl& chart)
{
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    chart.setRowCount(12);
    chart.setColumnCount(1);
    for (int r = 0; r < 12; ++r) {
        chart.setRowLabel(r, months[r]);
        // Only May gets 4711, a number found in no label, title or footnote, so its presence in
        // the PDF shows that value labels were drawn. The other months run from 0 to 110 in steps
        // of 10.
        chart.setData(r, 0, QString::number(r == 4 ? 4711 : r * 10));
    }
    chart.setTitle(QStringLiteral("QSO's per MONTH - ALL TIME"));
    chart.setFootnote(QStringLiteral("Percentage QSL return Rate : 42 %"));
}

int nonWhitePixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++n;
    return n;
}

struct ValueText {
    const char* text;
    double value;
};

class ChartValueText : public ::testing::TestWithParam<ValueText> {};

TEST_P(ChartValueText, ReadsAsANumberAndBackAsGiven)
{
    const ValueText& c = GetParam();
    // Each text is read under both English and German defaults. "3.5" and "3,5" give 3.5 under
    // either one, so the decimal mark does not follow the locale.
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        QLocale::setDefault(locale);
        ChartControl chart;
        chart.setRowCount(1);
        chart.setColumnCount(1);
        chart.setData(0, 0, QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(chart.value(0, 0), c.value) << c.text << " " << locale.name().toStdString();
        // data returns the text exactly as given, blanks included, whatever value it read as.
        EXPECT_EQ(chart.data(0, 0), QString::fromUtf8(c.text));
    }
    // The default locale is reset to C so that later tests do not run under German.
    QLocale::setDefault(QLocale::c());
}

// The cases are named by index, Case0 to Case8; "nan" and "1e400", which overflows a double, both
// read as 0.
INSTANTIATE_TEST_SUITE_P(Values, ChartValueText,
                         ::testing::Values(ValueText{"12", 12}, ValueText{" 7 ", 7}, ValueText{"3.5", 3.5},
                                           ValueText{"3,5", 3.5}, ValueText{"", 0}, ValueText{"abc", 0},
                                           ValueText{"-2", -2}, ValueText{"nan", 0}, ValueText{"1e400", 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ChartControl, ShapeKeepsCellsInsideAndDropsTheRest)
{
    ChartControl chart;
    chart.setRowCount(3);
    chart.setColumnCount(2);
    chart.setRowLabel(1, QStringLiteral("14"));
    chart.setColumnLabel(1, QStringLiteral("SFI"));
    chart.setData(1, 1, QStringLiteral("9"));
    chart.setData(2, 1, QStringLiteral("5"));
    // There are only three rows, so row 5 lies outside and setData ignores it.
    chart.setData(5, 0, QStringLiteral("1")); // outside: ignored
    // Shrinking to two rows drops row 2 and its data. Widening to three columns adds empty cells,
    // while kept cells keep their values and labels.
    chart.setRowCount(2);
    chart.setColumnCount(3);
    EXPECT_EQ(chart.rowCount(), 2);
    EXPECT_EQ(chart.columnCount(), 3);
    EXPECT_EQ(chart.rowLabel(1), QStringLiteral("14"));
    EXPECT_EQ(chart.columnLabel(1), QStringLiteral("SFI"));
    EXPECT_EQ(chart.data(1, 1), QStringLiteral("9"));
    EXPECT_EQ(chart.data(1, 2), QString());
    EXPECT_EQ(chart.data(2, 1), QString());
    // An index out of range gives an empty text rather than failing.
    EXPECT_EQ(chart.rowLabel(-1), QString());
}

TEST(ChartControl, ValueLabelsPerSeriesAndForAll)
{
    ChartControl chart;
    chart.setColumnCount(2);
    chart.setValueLabelsVisible(1, true);
    EXPECT_FALSE(chart.valueLabelsVisible(0));
    EXPECT_TRUE(chart.valueLabelsVisible(1));
    // The setter for all series also covers columns added later, as column 2 shows, and false
    // clears every series.
    chart.setValueLabelsVisible(true);
    chart.setColumnCount(3);
    EXPECT_TRUE(chart.valueLabelsVisible(2));
    chart.setValueLabelsVisible(false);
    EXPECT_FALSE(chart.valueLabelsVisible(1));
    EXPECT_FALSE(chart.valueLabelsVisible(2));
}

struct KindCase {
    const char* name;
    ChartControl::Kind kind;
};

class ChartPrint : public ::testing::TestWithParam<KindCase> {};

TEST_P(ChartPrint, PdfHoldsTitleLabelsFootnoteAndValuesOnlyWhenShown)
{
    QTemporaryDir dir;
    ChartControl chart;
    fillMonths(chart);
    chart.setKind(GetParam().kind);

    // Value labels start off, so 4711 must be absent from this first print.
    const QString plain = chartPdfText(chart, dir.filePath(QStringLiteral("plain.pdf")));
    EXPECT_TRUE(plain.contains(QStringLiteral("QSO's per MONTH - ALL TIME"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Jan"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Dec"))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("Percentage QSL return Rate : 42 %"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("4711"))) << plain.toStdString();

    chart.setValueLabelsVisible(true);
    const QString values = chartPdfText(chart, dir.filePath(QStringLiteral("values.pdf")));
    EXPECT_TRUE(values.contains(QStringLiteral("4711"))) << values.toStdString();
    // 110 is December's value, 11 times 10.
    EXPECT_TRUE(values.contains(QStringLiteral("110"))) << values.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChartPrint,
                         ::testing::Values(KindCase{"Bar", ChartControl::Kind::Bar},
                                           KindCase{"Line", ChartControl::Kind::Line},
                                           KindCase{"Area", ChartControl::Kind::Area}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChartControl, LegendNamesTheSeriesWhenOn)
{
    QTemporaryDir dir;
    ChartControl chart;
    chart.setRowCount(2);
    chart.setColumnCount(3);
    const QStringList names = {"SFI", "A Index", "K Index"};
    for (int c = 0; c < 3; ++c) {
        chart.setColumnLabel(c, names[c]);
        for (int r = 0; r < 2; ++r)
            chart.setData(r, c, QString::number(10 * (c + 1) + r));
    }
    // The legend starts off, so no series name may appear in the first print.
    EXPECT_FALSE(chartPdfText(chart, dir.filePath(QStringLiteral("a.pdf"))).contains(QStringLiteral("K Index")));
    chart.setLegendVisible(true);
    const QString text = chartPdfText(chart, dir.filePath(QStringLiteral("b.pdf")));
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
}

TEST(ChartControl, PrintToAnUnwritablePathSaysSo)
{
    ChartControl chart;
    fillMonths(chart);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // No folder can be created under /proc, so print must return false.
    printer.setOutputFileName(QStringLiteral("/proc/no-such-folder/chart.pdf"));
    EXPECT_FALSE(chart.print(printer));
}

TEST(ChartControl, ClipboardPictureIsTheChartNotABlank)
{
    ChartControl chart;
    chart.resize(640, 400);
    fillMonths(chart);
    // Text is put on the clipboard first, so any image found after the copy can only come from
    // copyToClipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    chart.copyToClipboard();
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    // At least one pixel in fifty must be drawn, for example more than 5120 pixels in a 640 by 400
    // picture.
    EXPECT_GT(nonWhitePixels(image), image.width() * image.height() / 50);

    // An empty chart still draws its axes: the picture is never blank.
    ChartControl empty;
    // picture draws at the requested size without the widget being shown.
    EXPECT_GT(nonWhitePixels(empty.picture(QSize(300, 200))), 0);
}

} // namespace

namespace {

// The texts a shown chart draws, those cut short apart.
struct DrawnTexts {
    QStringList whole;
    QStringList cut;
};

DrawnTexts drawnTexts(ChartControl& chart)
{
    DrawnTexts t;
    // The scene is reached through the child view named chartView; without it, both lists stay
    // empty.
    auto* view = chart.findChild<QGraphicsView*>(QStringLiteral("chartView"));
    if (!view || !view->scene())
        return t;
    for (QGraphicsItem* item : view->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible()) {
            // A text ending in "..." was shortened to fit, so it goes into the cut list.
            const QString s = text->toPlainText();
            (s.endsWith(QLatin1String("...")) ? t.cut : t.whole) << s;
        }
    return t;
}

} // namespace

TEST(ChartControl, DayLabelsOfAMonthAreWrittenWholeAtEveryWidth)
{
    // The same month is laid out at three widths, down to 420 pixels.
    for (const int width : {1100, 640, 420}) {
        SCOPED_TRACE(width);
        ChartControl chart;
        chart.setRowCount(31);
        chart.setColumnCount(1);
        for (int r = 0; r < 31; ++r) {
            chart.setRowLabel(r, QString::number(r + 1));
            chart.setData(r, 0, QString::number(60 + r));
        }
        chart.setTitle(QStringLiteral("SFI for 12/2026"));
        chart.resize(width, 320);
        chart.show();
        // The first day and at least every fifth one are named, once the chart is laid out.
        auto daysNamed = [&] {
            const DrawnTexts t = drawnTexts(chart);
            int days = 0;
            for (int d = 1; d <= 31; ++d)
                if (t.whole.contains(QString::number(d)))
                    ++days;
            // Counts the distinct day numbers among whole texts, but only once the title and day 1
            // are drawn, so a chart not yet laid out counts 0.
            return t.whole.contains(QStringLiteral("SFI for 12/2026")) && t.whole.contains(QStringLiteral("1")) ? days : 0;
        };
        // Naming day 1 and at least every fifth day of 31 gives 1, 6, 11, 16, 21, 26 and 31, seven
        // labels, the least that passes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return daysNamed() >= 7; }, 10000)) << drawnTexts(chart).whole.join(' ').toStdString();
        const DrawnTexts t = drawnTexts(chart);
        // No label may be shortened, at any of the widths.
        EXPECT_TRUE(t.cut.isEmpty()) << t.cut.join(' ').toStdString();
    }
}

} // namespace qv

namespace qv {

// A country's band chart in a short window (its counts a few QSOs a band): the
// value axis names its ticks whole, on whole steps, at every height.
TEST(ChartControl, ValueLabelsOfAShortChartAreWrittenWhole)
{
    for (const int height : {420, 233, 160}) {
        SCOPED_TRACE(height);
        ChartControl chart;
        const QStringList bands = {"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"};
        chart.setColumnCount(1);
        chart.setRowCount(int(bands.size()));
        for (int r = 0; r < bands.size(); ++r) {
            chart.setRowLabel(r, bands[r]);
            // r % 8 gives counts from 0 to 7, so the value axis spans only a few whole steps.
            chart.setData(r, 0, QString::number(r % 8));
        }
        // Value labels are turned on for the single series only.
        chart.setValueLabelsVisible(0, true);
        chart.setTitle(QStringLiteral("29 QSO with ARGENTINA [ DXCC Entity 100 ] "));
        chart.resize(667, height);
        chart.show();
        // Laid out once the bands are named under their bars.
        ASSERT_TRUE(QTest::qWaitFor([&] { return drawnTexts(chart).whole.contains(QStringLiteral("432")); }, 10000));
        // One more round of events lets any pending relayout finish before the texts are read.
        QCoreApplication::processEvents();
        const DrawnTexts t = drawnTexts(chart);
        EXPECT_TRUE(t.cut.isEmpty()) << "cut: " << t.cut.join(' ').toStdString() << "; whole: " << t.whole.join(' ').toStdString();
        // The zero tick must be among the texts drawn whole.
        EXPECT_TRUE(t.whole.contains(QStringLiteral("0"))) << t.whole.join(' ').toStdString();
    }
}

} // namespace qv
