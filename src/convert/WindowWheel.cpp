/*
 * Makes table views move one row per wheel notch. An event filter on the viewport gathers angle
 * deltas into 120-unit notches and calls WheelScrollGrid once per notch. WheelScrollGrid converts
 * the view's top row to wheelTopRow's 1-based numbering, gets the new top row and scrolls there.
 * PointInWindow keeps wheel turns made outside the grid from moving it.
 */
#include "convert/WindowWheel.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>

namespace qv {

bool PointInWindow(const QWidget* window, int x, int y)
{
    if (!window)
        return false;
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    // For example, a widget 100 pixels wide at screen x 0 accepts x from 0 to 100, both included.
    const QRect r(topLeft, window->size());
    // Edges included: right and bottom are the last pixel's neighbours, as in the
    // window rectangle the wheel messages are measured against.
    return x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height();
}

int wheelTopRow(int topRow, int rowCount, int rotation, bool nextRowVisible)
{
    if (rowCount <= 0)
        return topRow;
    // With the next row hidden the step is 0, so neither direction moves.
    const int step = nextRowVisible ? 1 : 0;
    // Only the sign of rotation counts: 120 and 360 both move one row.
    if (rotation > 0)
        return std::max(1, topRow - step);
    return std::min(rowCount - 1, topRow + step);
}

void WheelScrollGrid(QTableView* grid, int keys, int rotation, int x, int y)
{
    Q_UNUSED(keys);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!grid || !grid->model())
        return;
    const int rows = grid->model()->rowCount(grid->rootIndex());
    if (rows <= 0)
        return;
    const int top = std::max(0, grid->rowAt(0));
    const bool nextVisible = top + 1 < rows && !grid->isRowHidden(top + 1);
    // Data rows are 1-based below the header row of a flexible grid.
    const int newTop = wheelTopRow(top + 1, rows + 1, rotation, nextVisible) - 1;
    if (newTop == top)
        return;
    grid->scrollTo(grid->model()->index(newTop, std::max(0, grid->columnAt(0)), grid->rootIndex()),
        QAbstractItemView::PositionAtTop);
}

namespace {

// The grid's wheel: one row a notch, through WheelScrollGrid.
class OneRowWheel : public QObject {
public:
    // Parented to the grid, so the filter is deleted along with it.
    explicit OneRowWheel(QTableView* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return QObject::eventFilter(watched, event);
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int rotation = wheel->angleDelta().y();
        const QPoint at = wheel->globalPosition().toPoint();
        if (rotation == 0 || !PointInWindow(grid_, at.x(), at.y()))
            return QObject::eventFilter(watched, event);
        // A notch is 120; finer wheels add up to one.
        gathered_ += rotation;
        const int keys = int(wheel->modifiers());
        // Three finer events of 40 leave gathered_ at 120 after the third. That scrolls one row
        // and brings it back to 0; any remainder is kept for the next event.
        while (gathered_ >= kNotch || gathered_ <= -kNotch) {
            const int step = gathered_ > 0 ? kNotch : -kNotch;
            WheelScrollGrid(grid_, keys, step, at.x(), at.y());
            gathered_ -= step;
        }
        // Consuming the event keeps the view's own scrolling from moving it a second time.
        return true;
    }

private:
    static constexpr int kNotch = 120;
    QTableView* grid_;
    int gathered_ = 0;
};

} // namespace

void WheelOneRowPerNotch(QTableView* grid)
{
    if (grid)
        grid->viewport()->installEventFilter(new OneRowWheel(grid));
}

QString wheelDirectionText(int rotation)
{
    return QStringLiteral("MouseWheel ") + (rotation < 0 ? QStringLiteral("Down") : QStringLiteral("Up"));
}

void PrintWheelDirection(QLabel* picture, int keys, int rotation, int x, int y)
{
    Q_UNUSED(keys);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!picture)
        return;
    picture->clear();
    picture->setText(wheelDirectionText(rotation));
}

} // namespace qv
