#pragma once

#include <functional>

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

// Widens each column the operator has not sized by hand since the start, nor
// narrowed below its default before, to the widest of its values in the rows
// in view, as drawn (formatted, bold where bold): a frequency of six
// decimals or a long User note reads whole. Columns are never narrowed here,
// and the widening is not stored as the operator's width. The widths go into
// the shared layout, for the other grid to show the column as wide: true when
// a column came out wider than the other grid was given.
bool fitColumnsToRowsOnView(QTableView* grid);

// Calls fit (which wraps fitColumnsToRowsOnView so the page does not take the
// widening for the operator's own resize) once the grid's rows in view change.
void keepRowsOnViewWhole(QTableView* grid, const std::function<void()>& fit);

// Fits the grid again (as keepRowsOnViewWhole does) whenever its model's
// values change after the fit: a row added or written again, the rows read
// anew. Called once the grid has its model, and again for another model.
void fitAgainForNewValues(QTableView* grid);

// The width a window holding the grid needs inside its frame to show the
// columns up to lastColumn whole without scrolling, at the widths the shared
// layout gives them: row numbers, those columns, the vertical scroll bar.
int widthShowingColumns(const QTableView* grid, int lastColumn);

// Takes an operator's resize of one column into the shared layout (a width of
// 0 hides the column). False for a column outside the layout.
bool takeColumnResize(const QTableView* grid, int column, int newSize);

} // namespace qv
