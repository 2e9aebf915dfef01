#pragma once

// What a grid's columns cut of the values in view, as its delegate draws them.
#include <QAbstractItemModel>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>

namespace qv::test {

// Every cell of the rows in view that its column is too narrow for, named by
// its column, value, and the width it needs and has. Hidden columns are
// passed over, and columns of no width too where zeroWidthHidden says so.
inline QStringList cellsCutInView(const QTableView* g, bool zeroWidthHidden)
{
    QStringList cut;
    const int first = qMax(0, g->rowAt(0));
    const int bottom = g->rowAt(g->viewport()->height() - 1);
    const int last = bottom < 0 ? g->model()->rowCount() - 1 : bottom;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c) || (zeroWidthHidden && g->columnWidth(c) == 0))
            continue;
        for (int r = first; r <= last; ++r) {
            const QModelIndex index = g->model()->index(r, c);
            QStyleOptionViewItem option;
            option.initFrom(g);
            option.font = g->font();
            const int need = g->itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (need > g->columnWidth(c))
                cut << QStringLiteral("%1 \"%2\" needs %3 px of %4")
                           .arg(g->model()->headerData(c, Qt::Horizontal).toString(), index.data().toString())
                           .arg(need)
                           .arg(g->columnWidth(c));
        }
    }
    return cut;
}

} // namespace qv::test
