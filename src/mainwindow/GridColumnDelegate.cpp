#include "mainwindow/GridColumnDelegate.h"

namespace qv {

void GridColumnDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    field_ = index.model() ? index.model()->headerData(index.column(), Qt::Horizontal).toString() : QString();
    QStyledItemDelegate::initStyleOption(option, index);
    const CellAlign align = grid_ == Grid::Log ? pageGridAlignment(index.column()) : searchGridAlignment(field_);
    switch (align) {
    case CellAlign::Left: option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter; break;
    case CellAlign::Centre: option->displayAlignment = Qt::AlignCenter; break;
    case CellAlign::Right: option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter; break;
    case CellAlign::Default: break;
    }
    if (formats_.bold)
        option->font.setBold(true);
    option->text = formatGridCell(index.data(Qt::DisplayRole), field_, columnNumberFormat(field_, formats_));
}

QString GridColumnDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return formatGridCell(value, field_, columnNumberFormat(field_, formats_));
}

} // namespace qv
