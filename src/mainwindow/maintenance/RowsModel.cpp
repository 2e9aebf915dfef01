#include "mainwindow/maintenance/RowsModel.h"

namespace qv {

void RowsModel::setRows(const QStringList& columns, QList<QVariantList> rows)
{
    beginResetModel();
    columns_ = columns;
    rows_ = std::move(rows);
    endResetModel();
}

QVariant RowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return rows_.at(index.row()).value(index.column());
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columns_.value(section);
    return section + 1;
}

} // namespace qv
