#pragma once

#include <QString>

class QLabel;
class QTableView;
class QWidget;

namespace qv {

// Qt's views scroll three rows a wheel notch by themselves; the program's grids
// (cluster spots, beacons, band view) move one row a notch, so the operator
// can step along a band a row at a time.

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

// Makes the grid move one row for each wheel notch (120 units of rotation,
// gathered from finer wheels) while the pointer is over it.
void WheelOneRowPerNotch(QTableView* grid);

// "MouseWheel Down" for rotation below 0, else "MouseWheel Up".
QString wheelDirectionText(int rotation);
void PrintWheelDirection(QLabel* picture, int keys, int rotation, int x, int y);

} // namespace qv
