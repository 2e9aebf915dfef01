#include "platform/chart/ChartControl.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QClipboard>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qv {

// What the chart shows, apart from any drawing: the widget and every picture
// or print are drawn from it. Outside the anonymous namespace because the
// control's own Impl holds one.
struct ChartContent {
    std::vector<QString> rowLabels;
    std::vector<QString> columnLabels;
    std::vector<std::vector<QString>> cells; // [row][column]
    std::vector<bool> valueLabels;          // per column
    bool allValueLabels = false;
    QString title;
    QString footnote;
    bool legend = false;
    ChartControl::Kind kind = ChartControl::Kind::Bar;

    int rows() const { return int(rowLabels.size()); }
    int columns() const { return int(columnLabels.size()); }
    bool labelsShown(int column) const { return allValueLabels || valueLabels[size_t(column)]; }
};

namespace {

double numberOf(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// A top for the value axis a little above the largest value, on a round step.
double axisTop(double largest)
{
    if (largest <= 0)
        return 1;
    const double raw = largest * 1.15;
    const double step = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (f * step >= raw)
            return f * step;
    return 10 * step;
}

// Lays the content into a chart (which keeps nothing of what it held before).
void fillChart(QChart& chart, const ChartContent& c)
{
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
    chart.setTitle(c.title);
    chart.legend()->setVisible(c.legend);
    chart.legend()->setAlignment(Qt::AlignRight);
    chart.setAnimationOptions(QChart::NoAnimation);

    QStringList categories;
    for (const QString& label : c.rowLabels)
        categories << label;
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    auto* yAxis = new QValueAxis;
    yAxis->setLabelFormat(QStringLiteral("%g"));
    double largest = 0;
    bool whole = true;
    for (const auto& row : c.cells)
        for (const QString& cell : row) {
            const double v = numberOf(cell);
            largest = std::max(largest, v);
            whole = whole && v == std::floor(v);
        }
    // Small counts get a tick for each whole number, never "0.4 QSOs".
    if (whole && largest <= 8) {
        const int top = std::max(1, int(std::ceil(largest * 1.15)));
        yAxis->setRange(0, top);
        yAxis->setTickCount(top + 1);
        yAxis->setLabelFormat(QStringLiteral("%.0f"));
        yAxis->setProperty("wholeTop", top);
    } else {
        yAxis->setRange(0, axisTop(largest));
        yAxis->setTickCount(6);
    }
    chart.addAxis(xAxis, Qt::AlignBottom);
    chart.addAxis(yAxis, Qt::AlignLeft);

    if (c.kind == ChartControl::Kind::Bar) {
        auto* series = new QBarSeries;
        bool anyLabels = false;
        for (int col = 0; col < c.columns(); ++col) {
            auto* set = new QBarSet(c.columnLabels[size_t(col)]);
            for (int row = 0; row < c.rows(); ++row)
                *set << numberOf(c.cells[size_t(row)][size_t(col)]);
            // Value labels belong to the whole bar series: a series that
            // keeps its own hidden draws them in no colour.
            if (c.labelsShown(col))
                anyLabels = true;
            set->setLabelColor(c.labelsShown(col) ? QColor(Qt::black) : QColor(Qt::transparent));
            series->append(set);
        }
        series->setLabelsVisible(anyLabels);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->setLabelsFormat(QStringLiteral("@value"));
        chart.addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        return;
    }
    for (int col = 0; col < c.columns(); ++col) {
        auto* line = new QLineSeries;
        line->setName(c.columnLabels[size_t(col)]);
        for (int row = 0; row < c.rows(); ++row)
            line->append(row, numberOf(c.cells[size_t(row)][size_t(col)]));
        QAbstractSeries* shown = line;
        if (c.kind == ChartControl::Kind::Area) {
            auto* area = new QAreaSeries(line);
            area->setName(line->name());
            area->setPointLabelsVisible(c.labelsShown(col));
            area->setPointLabelsFormat(QStringLiteral("@yPoint"));
            area->setPointLabelsClipping(false);
            shown = area;
        } else {
            line->setPointsVisible(true);
            line->setPointLabelsVisible(c.labelsShown(col));
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
        }
        chart.addSeries(shown);
        shown->attachAxis(xAxis);
        shown->attachAxis(yAxis);
    }
}

// Category labels get an equal share of the plot's width, less a padding on
// each side; a label wider than that is cut short to "..." ("10" on a month
// of days). Such labels stand upright instead, and when even that is too
// tight every few categories are named on an axis of their own, under their
// bars, with room for the whole text.
constexpr double kLabelRoom = 12.0;   // the axis's padding on both sides of a label, and a little more

void fitCategoryLabels(QChart& chart)
{
    const QRectF area = chart.plotArea();
    QBarCategoryAxis* categories = nullptr;
    QCategoryAxis* sparse = nullptr;
    for (QAbstractAxis* axis : chart.axes(Qt::Horizontal)) {
        if (auto* c = qobject_cast<QBarCategoryAxis*>(axis))
            categories = c;
        else if (auto* s = qobject_cast<QCategoryAxis*>(axis); s && s->objectName() == QLatin1String("sparseLabels"))
            sparse = s;
    }
    if (!categories || categories->count() == 0 || area.width() <= 0)
        return;
    const QStringList labels = categories->categories();
    const QFontMetrics fm(categories->labelsFont());
    int widest = 0;
    for (const QString& label : labels)
        widest = std::max(widest, fm.horizontalAdvance(label));
    const double share = area.width() / labels.size();
    int step = 1;
    int angle = 0;
    if (widest + kLabelRoom > share) {
        angle = -90;
        if (fm.height() + kLabelRoom > share)
            step = int(std::ceil((widest + kLabelRoom) / share));
    }
    if (categories->labelsAngle() != angle)
        categories->setLabelsAngle(angle);
    const bool wantSparse = step > 1;
    if (categories->labelsVisible() == wantSparse)
        categories->setLabelsVisible(!wantSparse);
    if (!wantSparse) {
        if (sparse) {
            chart.removeAxis(sparse);
            sparse->deleteLater();
        }
        return;
    }
    if (sparse && sparse->property("step").toInt() == step && sparse->count() > 0)
        return;
    if (sparse) {
        chart.removeAxis(sparse);
        sparse->deleteLater();
    }
    sparse = new QCategoryAxis;
    sparse->setObjectName(QStringLiteral("sparseLabels"));
    sparse->setProperty("step", step);
    sparse->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    sparse->setLabelsFont(categories->labelsFont());
    sparse->setGridLineVisible(false);
    sparse->setLineVisible(false);
    sparse->setRange(-0.5, labels.size() - 0.5);
    sparse->setStartValue(-0.5);
    // The first category and every step-th after it, each under its own bar.
    for (int i = 0; i < labels.size(); i += step)
        sparse->append(labels[i], i);
    chart.addAxis(sparse, Qt::AlignBottom);
}

// Value labels get the height between two ticks; a label taller than that is
// cut to "..." (every label of a short chart). The ticks are thinned to what
// the plot's height holds, on whole or round steps still.
constexpr double kValueLabelRoom = 4.0;

void fitValueLabels(QChart& chart)
{
    const QRectF area = chart.plotArea();
    QValueAxis* values = nullptr;
    for (QAbstractAxis* axis : chart.axes(Qt::Vertical))
        if (auto* v = qobject_cast<QValueAxis*>(axis))
            values = v;
    if (!values || area.height() <= 0)
        return;
    const QFontMetrics fm(values->labelsFont());
    const int fits = std::max(2, int(area.height() / (fm.height() + kValueLabelRoom)) + 1);
    int ticks = 0;
    double top = values->max();
    if (const QVariant whole = values->property("wholeTop"); whole.isValid()) {
        // A whole step that divides a top at or above the largest count.
        const int counts = whole.toInt();
        for (const int step : {1, 2, 5, 10}) {
            const int intervals = (counts + step - 1) / step;
            if (intervals + 1 <= fits || step == 10) {
                ticks = intervals + 1;
                top = double(intervals * step);
                break;
            }
        }
    } else {
        // The round top keeps its five, two or one steps.
        for (const int t : {6, 3, 2})
            if (t <= fits || t == 2) {
                ticks = t;
                break;
            }
    }
    if (values->max() != top)
        values->setMax(top);
    if (values->tickCount() != ticks)
        values->setTickCount(ticks);
}

} // namespace

struct ChartControl::Impl {
    ChartContent content;
    QChart* chart = nullptr;
    QChartView* view = nullptr;
    QLabel* footnote = nullptr;
    bool redrawQueued = false;
};

ChartControl::ChartControl(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<Impl>())
{
    d->chart = new QChart;
    d->view = new QChartView(d->chart, this);
    d->view->setRenderHint(QPainter::Antialiasing);
    d->view->setObjectName(QStringLiteral("chartView"));
    d->footnote = new QLabel(this);
    d->footnote->setObjectName(QStringLiteral("chartFootnote"));
    d->footnote->setAlignment(Qt::AlignCenter);
    d->footnote->hide();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    box->addWidget(d->view, 1);
    box->addWidget(d->footnote);
    fillChart(*d->chart, d->content);
    connect(d->chart, &QChart::plotAreaChanged, this, [this] {
        fitCategoryLabels(*d->chart);
        fitValueLabels(*d->chart);
    });
}

ChartControl::~ChartControl() = default;

// Many settings in a row (one per cell) draw once, when the events run.
void ChartControl::redraw()
{
    if (d->redrawQueued)
        return;
    d->redrawQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        d->redrawQueued = false;
        fillChart(*d->chart, d->content);
        fitCategoryLabels(*d->chart);
        fitValueLabels(*d->chart);
    }, Qt::QueuedConnection);
}

void ChartControl::setRowCount(int rows)
{
    rows = std::max(0, rows);
    d->content.rowLabels.resize(size_t(rows));
    d->content.cells.resize(size_t(rows), std::vector<QString>(size_t(columnCount())));
    redraw();
}

int ChartControl::rowCount() const { return d->content.rows(); }

void ChartControl::setColumnCount(int columns)
{
    columns = std::max(0, columns);
    d->content.columnLabels.resize(size_t(columns));
    d->content.valueLabels.resize(size_t(columns), false);
    for (auto& row : d->content.cells)
        row.resize(size_t(columns));
    redraw();
}

int ChartControl::columnCount() const { return d->content.columns(); }

void ChartControl::setRowLabel(int row, const QString& label)
{
    if (row < 0 || row >= rowCount())
        return;
    d->content.rowLabels[size_t(row)] = label;
    redraw();
}

QString ChartControl::rowLabel(int row) const
{
    return row >= 0 && row < rowCount() ? d->content.rowLabels[size_t(row)] : QString();
}

void ChartControl::setColumnLabel(int column, const QString& label)
{
    if (column < 0 || column >= columnCount())
        return;
    d->content.columnLabels[size_t(column)] = label;
    redraw();
}

QString ChartControl::columnLabel(int column) const
{
    return column >= 0 && column < columnCount() ? d->content.columnLabels[size_t(column)] : QString();
}

void ChartControl::setData(int row, int column, const QString& value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    d->content.cells[size_t(row)][size_t(column)] = value;
    redraw();
}

QString ChartControl::data(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return d->content.cells[size_t(row)][size_t(column)];
}

double ChartControl::value(int row, int column) const { return numberOf(data(row, column)); }

void ChartControl::setTitle(const QString& title)
{
    d->content.title = title;
    redraw();
}

QString ChartControl::title() const { return d->content.title; }

void ChartControl::setFootnote(const QString& footnote)
{
    d->content.footnote = footnote;
    d->footnote->setText(footnote);
    d->footnote->setVisible(!footnote.isEmpty());
}

QString ChartControl::footnote() const { return d->content.footnote; }

void ChartControl::setLegendVisible(bool visible)
{
    d->content.legend = visible;
    redraw();
}

bool ChartControl::legendVisible() const { return d->content.legend; }

void ChartControl::setValueLabelsVisible(int column, bool visible)
{
    if (column < 0 || column >= columnCount())
        return;
    d->content.valueLabels[size_t(column)] = visible;
    redraw();
}

bool ChartControl::valueLabelsVisible(int column) const
{
    return column >= 0 && column < columnCount() && d->content.labelsShown(column);
}

void ChartControl::setValueLabelsVisible(bool visible)
{
    d->content.allValueLabels = visible;
    std::fill(d->content.valueLabels.begin(), d->content.valueLabels.end(), visible);
    redraw();
}

void ChartControl::setKind(Kind kind)
{
    d->content.kind = kind;
    redraw();
}

ChartControl::Kind ChartControl::kind() const { return d->content.kind; }

namespace {

// A chart of its own, laid out at a screen-like size, so that pictures and
// prints do not depend on the widget being shown.
void drawContent(const ChartContent& content, QPainter& painter, const QRectF& target, double pixelsPerUnit)
{
    // The chart is laid out in pixels at 96 dpi and scaled onto the target.
    const QSizeF layoutSize(target.width() / pixelsPerUnit, target.height() / pixelsPerUnit);
    const double footnoteHeight = content.footnote.isEmpty() ? 0.0 : 24.0;
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    fillChart(*chart, content);
    chart->setBackgroundBrush(Qt::white);
    const QSizeF chartSize(layoutSize.width(), std::max(10.0, layoutSize.height() - footnoteHeight));
    chart->setGeometry(QRectF(QPointF(0, 0), chartSize));
    if (chart->layout())
        chart->layout()->activate();
    QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
    if (chart->layout())
        chart->layout()->activate();
    fitCategoryLabels(*chart);
    fitValueLabels(*chart);
    QCoreApplication::sendPostedEvents(chart, QEvent::LayoutRequest);
    if (chart->layout())
        chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), chartSize));

    painter.save();
    const QRectF chartTarget(target.topLeft(), QSizeF(target.width(), chartSize.height() * pixelsPerUnit));
    scene.render(&painter, chartTarget, scene.sceneRect(), Qt::IgnoreAspectRatio);
    if (footnoteHeight > 0) {
        painter.translate(target.left(), chartTarget.bottom());
        painter.scale(pixelsPerUnit, pixelsPerUnit);
        QFont font = painter.font();
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, layoutSize.width(), footnoteHeight), Qt::AlignCenter, content.footnote);
    }
    painter.restore();
}

} // namespace

QImage ChartControl::picture(QSize size) const
{
    if (size.isEmpty())
        size = isVisible() && !this->size().isEmpty() ? this->size() : QSize(800, 500);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

void ChartControl::copyToClipboard() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setImage(picture());
}

void ChartControl::render(QPainter& painter, const QRectF& target) const
{
    // A painter on an image works in pixels; on a printer or PDF writer its
    // units are the device's dots, so the 96-dpi layout is scaled up.
    const int dpi = painter.device() ? painter.device()->logicalDpiX() : 96;
    drawContent(d->content, painter, target, std::max(1.0, dpi / 96.0));
}

bool ChartControl::print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the printable area's corner.
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    render(painter, QRectF(QPointF(0, 0), page));
    return painter.end();
}

} // namespace qv
