#pragma once

#include <QString>

class QLabel;
class QTableView;
class QWidget;

namespace qv {

// Qt's views scroll with the mouse wheel by themselves, so windows need no hook
// of their own. What remains are the small rules the windows use for it.

// True when the screen point lies on the widget's rectangle in screen
// coordinates, edges included.
bool PointInWindow(const QWidget* window, int x, int y);

// The grid's new top row for one wheel message: one row up for a turn away from
// the user (rotation above 0), at least row 1 (the first below the fixed header
// row); one row down otherwise, at most rowCount - 1. A grid with no rows stays.
// When the row after the top row is not visible the grid does not move.
int wheelTopRow(int topRow, int rowCount, int rotation, bool nextRowVisible = true);

// Moves a grid by one row per wheel message, whatever the rotation. Rows here
// count from the model's first row, the header being apart.
void WheelScrollGrid(QTableView* grid, int keys, int rotation, int x, int y);

// "MouseWheel Down" for rotation below 0, else "MouseWheel Up".
QString wheelDirectionText(int rotation);
void PrintWheelDirection(QLabel* picture, int keys, int rotation, int x, int y);

} // namespace qv
