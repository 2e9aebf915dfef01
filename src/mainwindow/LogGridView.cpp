#include "mainwindow/LogGridView.h"

#include "mainwindow/GridColumnDelegate.h"
#include "mainwindow/GridLayout.h"
#include "platform/Twips.h"

#include <QDate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace qv {

namespace {

// The grid's timer of the next fit (keepRowsOnViewWhole), started again by a
// fit that had to wait and by values that came after the last fit.
constexpr const char* kFitSoon = "qv_fitRowsOnViewSoon";

// The width a column needs to show its heading and the values it holds most
// (a callsign, a date, the times, a frequency, a mode, a report) in full at
// the grid's font: the default widths were made for a smaller font than a
// desktop's.
int leastDefaultWidth(const QTableView* grid, int column)
{
    const QString field = GetHeader(column);
    QString sample;
    GridFormats formats;
    if (auto* d = qobject_cast<const GridColumnDelegate*>(grid->itemDelegate()))
        formats = d->formats();
    switch (column) {
    case 0: sample = QStringLiteral("VK9/W1ABC"); break;
    case 1: sample = formatGridCell(QStringLiteral("2026-12-28"), field, columnNumberFormat(field, formats)); break;
    case 2: case 3: sample = QStringLiteral("2359"); break;
    case 4: sample = formatGridCell(1296.2, field, columnNumberFormat(field, formats)); break;
    // A mode's long name (CONTESTI, OLIVIA, DOMINOEX) as well as MFSK.
    case 5: sample = QStringLiteral("CONTESTI"); break;
    case 6: sample = QStringLiteral("1500"); break;
    case 7: case 8: sample = QStringLiteral("599"); break;
    default: break;
    }
    const QFontMetrics cell(grid->font());
    // A heading over the chosen row's cells is drawn bold.
    QFont headingFont = grid->horizontalHeader()->font();
    headingFont.setBold(true);
    const QFontMetrics heading(headingFont);
    const int cellMargin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int headingMargin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    return qMax(sample.isEmpty() ? 0 : cell.horizontalAdvance(sample) + cellMargin,
                heading.horizontalAdvance(field) + headingMargin) + 2;
}

// True when the grid's column holds the log field of the layout's column at
// its place (a search of other fields has other captions there).
bool holdsLogField(const QTableView* grid, int column)
{
    return grid->model()
           && grid->model()->headerData(column, Qt::Horizontal).toString().compare(GetHeader(column), Qt::CaseInsensitive)
                  == 0;
}

// The width the shared layout gives a visible column of the grid.
int logGridColumnWidth(const QTableView* grid, int column)
{
    const GridLayout& layout = GridLayout::shared();
    int width = Twips::toPixels(layout.GridColumnWidth[size_t(column)]);
    // A column the operator never sized shows its heading and values whole.
    if (layout.GridColumnWidth[size_t(column)] == defaultColumnWidth(column))
        width = qMax(width, leastDefaultWidth(grid, column));
    // As wide as either grid has widened it for its values.
    if (!layout.sizedByOperator[size_t(column)] && layout.GridColumnWidth[size_t(column)] >= defaultColumnWidth(column)
        && holdsLogField(grid, column))
        width = qMax(width, layout.fittedPixels[size_t(column)]);
    return width;
}

} // namespace

void setUpLogGrid(QTableView* grid, GridColumnDelegate* delegate)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->verticalHeader()->setDefaultSectionSize(Twips::toPixels(250));
    // A column is fitted to the rows in view only, not to a thousand more
    // read from the log at each scroll: a column's measure over its rows
    // takes its precision from the header above the columns, a row's measure
    // over its cells from the one beside the rows.
    grid->horizontalHeader()->setResizeContentsPrecision(0);
    grid->verticalHeader()->setResizeContentsPrecision(0);
    // The header's own minimum (a few characters wide) would widen a column the
    // operator narrowed below it, and a narrowed field would still print.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->setItemDelegate(delegate);
}

void applyGridLayout(QTableView* grid, bool bold)
{
    const GridLayout& layout = GridLayout::shared();
    QFont f = grid->font();
    f.setBold(bold);
    grid->setFont(f);
    const int columns = grid->model() ? qMin(grid->model()->columnCount(), int(GridLayout::ColumnCount)) : 0;
    for (int i = 0; i < columns; ++i) {
        grid->setColumnHidden(i, !layout.GridColumnVisible[size_t(i)]);
        if (!layout.GridColumnVisible[size_t(i)])
            continue;
        grid->setColumnWidth(i, logGridColumnWidth(grid, i));
    }
    fitColumnsToRowsOnView(grid);
    grid->horizontalScrollBar()->setValue(layout.GridLeftColumn);
    grid->viewport()->update();
}

bool fitColumnsToRowsOnView(QTableView* grid)
{
    // A grid not shown has no rows in view (the measure would read them all);
    // it is fitted once its rows show.
    if (!grid->isVisible())
        return false;
    // Nor has a grid whose model was just loaded again (the log reloaded after
    // an import) before its row header counted the new rows: Qt's measure would
    // then go over every row of the log, a cell measured for each in every
    // column, a second and more of a large log. The grid's own fit runs once
    // the header has counted them.
    if (grid->model() && grid->verticalHeader()->count() != grid->model()->rowCount()) {
        if (auto* soon = grid->findChild<QTimer*>(QLatin1String(kFitSoon), Qt::FindDirectChildrenOnly))
            soon->start();
        return false;
    }
    GridLayout& layout = GridLayout::shared();
    bool widerThanShared = false;
    const int columns = grid->model() ? qMin(grid->model()->columnCount(), int(GridLayout::ColumnCount)) : 0;
    for (int i = 0; i < columns; ++i) {
        // A width the operator has just set stays as set, and so does a
        // column narrowed below its default in an earlier run: narrowing is
        // how a field is kept off the printout, and the print takes the
        // widths on screen.
        if (!layout.GridColumnVisible[size_t(i)] || layout.sizedByOperator[size_t(i)]
            || layout.GridColumnWidth[size_t(i)] < defaultColumnWidth(i))
            continue;
        // The delegate's measure: each value as formatted, in the font it is
        // drawn in, over the rows in view.
        const int need = static_cast<const QAbstractItemView*>(grid)->sizeHintForColumn(i);
        if (need <= grid->columnWidth(i))
            continue;
        grid->setColumnWidth(i, need);
        if (need > layout.fittedPixels[size_t(i)] && holdsLogField(grid, i)) {
            layout.fittedPixels[size_t(i)] = need;
            widerThanShared = true;
        }
    }
    return widerThanShared;
}

namespace {

// Starts the fit once the grid shows or takes another size: rows come into
// view that no scroll announced (a page shown again, a window placed anew).
class FitOnShowAndResize : public QObject {
public:
    FitOnShowAndResize(QTimer* fit, QObject* parent) : QObject(parent), fit_(fit) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Resize)
            fit_->start();
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer* fit_;
};

} // namespace

void keepRowsOnViewWhole(QTableView* grid, const std::function<void()>& fit)
{
    // After the rows in view change: a scroll, rows loaded or added, a taller
    // view, the grid shown again.
    // One fit for all the changes of one pass of the event loop (a drag of
    // the window's edge or the scroll bar sends many).
    auto* soon = new QTimer(grid);
    soon->setObjectName(QString::fromLatin1(kFitSoon));
    soon->setSingleShot(true);
    soon->setInterval(0);
    QObject::connect(soon, &QTimer::timeout, grid, fit);
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, soon, qOverload<>(&QTimer::start));
    QObject::connect(grid->verticalScrollBar(), &QScrollBar::rangeChanged, soon, qOverload<>(&QTimer::start));
    grid->installEventFilter(new FitOnShowAndResize(soon, grid));
}

void fitAgainForNewValues(QTableView* grid)
{
    auto* soon = grid->findChild<QTimer*>(QString::fromLatin1(kFitSoon), Qt::FindDirectChildrenOnly);
    QAbstractItemModel* model = grid->model();
    if (!soon || !model)
        return;
    // A saved QSO, an edited one, a QSO taken in from another program, the
    // log read again: values that came after the rows in view were fitted.
    const auto start = qOverload<>(&QTimer::start);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, soon, start, Qt::UniqueConnection);
    QObject::connect(model, &QAbstractItemModel::dataChanged, soon, start, Qt::UniqueConnection);
    QObject::connect(model, &QAbstractItemModel::modelReset, soon, start, Qt::UniqueConnection);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, soon, start, Qt::UniqueConnection);
}

int widthShowingColumns(const QTableView* grid, int lastColumn)
{
    const GridLayout& layout = GridLayout::shared();
    int width = 0;
    for (int i = 0; i <= lastColumn && i < GridLayout::ColumnCount; ++i)
        if (layout.GridColumnVisible[size_t(i)])
            width += qMax(logGridColumnWidth(grid, i), grid->isColumnHidden(i) ? 0 : grid->columnWidth(i));
    // Row numbers of a log of tens of thousands of QSOs.
    const QHeaderView* rows = grid->verticalHeader();
    if (rows->isVisible() || !grid->isVisible()) {
        const int margin = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, rows);
        width += qMax(rows->width(), QFontMetrics(rows->font()).horizontalAdvance(QStringLiteral("99999")) + margin + 4);
    }
    width += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return width + 2 * grid->frameWidth();
}

bool takeColumnResize(const QTableView* grid, int column, int newSize)
{
    if (column < 0 || column >= GridLayout::ColumnCount)
        return false;
    GridLayout& layout = GridLayout::shared();
    layout.GridColumnWidth[size_t(column)] = newSize > 0 ? qRound(Twips::fromPixels(newSize)) : 0;
    layout.GridColumnVisible[size_t(column)] = newSize > 0 && !grid->isColumnHidden(column);
    layout.GridLeftColumn = grid->horizontalScrollBar()->value();
    layout.sizedByOperator[size_t(column)] = true;
    layout.fittedPixels[size_t(column)] = 0;
    return true;
}

} // namespace qv
