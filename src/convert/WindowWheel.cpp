#include "convert/WindowWheel.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace qv {

bool PointInWindow(const QWidget* window, int x, int y)
{
    if (!window)
        return false;
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    const QRect r(topLeft, window->size());
    // Edges included: right and bottom are the last pixel's neighbours, as in the
    // window rectangle the wheel messages are measured against.
    return x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height();
}

int wheelTopRow(int topRow, int rowCount, int rotation, bool nextRowVisible)
{
    if (rowCount <= 0)
        return topRow;
    const int step = nextRowVisible ? 1 : 0;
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
