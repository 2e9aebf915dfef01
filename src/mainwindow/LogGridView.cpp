#include "mainwindow/LogGridView.h"

#include "mainwindow/GridColumnDelegate.h"
#include "mainwindow/GridLayout.h"
#include "platform/Twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

namespace qv {

void setUpLogGrid(QTableView* grid, GridColumnDelegate* delegate)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->verticalHeader()->setDefaultSectionSize(Twips::toPixels(250));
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
        if (layout.GridColumnVisible[size_t(i)])
            grid->setColumnWidth(i, Twips::toPixels(layout.GridColumnWidth[size_t(i)]));
    }
    grid->horizontalScrollBar()->setValue(layout.GridLeftColumn);
    grid->viewport()->update();
}

bool takeColumnResize(const QTableView* grid, int column, int newSize)
{
    if (column < 0 || column >= GridLayout::ColumnCount)
        return false;
    GridLayout& layout = GridLayout::shared();
    layout.GridColumnWidth[size_t(column)] = newSize > 0 ? qRound(Twips::fromPixels(newSize)) : 0;
    layout.GridColumnVisible[size_t(column)] = newSize > 0 && !grid->isColumnHidden(column);
    layout.GridLeftColumn = grid->horizontalScrollBar()->value();
    return true;
}

} // namespace qv
