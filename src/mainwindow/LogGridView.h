#pragma once

class QTableView;

namespace qv {

class GridColumnDelegate;

// What the log grid and the search grid share: their look and the one column
// layout (GridLayout::shared()) they both show and both change.

// Read-only whole rows, one selected at a time, rows 250 twips high, columns
// scrolled one at a time, the delegate given. A column may be narrowed to
// nothing: the operator leaves a field out of prints and exports that way.
void setUpLogGrid(QTableView* grid, GridColumnDelegate* delegate);

// Shows the shared layout: hidden columns, widths, the leftmost column, and the
// bold font when asked.
void applyGridLayout(QTableView* grid, bool bold);

// The width a window holding the grid needs inside its frame to show the
// columns up to lastColumn whole without scrolling, at the widths the shared
// layout gives them: row numbers, those columns, the vertical scroll bar.
int widthShowingColumns(const QTableView* grid, int lastColumn);

// Takes an operator's resize of one column into the shared layout (a width of
// 0 hides the column). False for a column outside the layout.
bool takeColumnResize(const QTableView* grid, int column, int newSize);

} // namespace qv
