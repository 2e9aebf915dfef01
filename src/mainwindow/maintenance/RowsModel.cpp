/*
 * Serves stored column names and rows to the maintenance grids; setRows replaces both inside a
 * model reset so attached views reload.
 */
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
    // value() yields a null QVariant for a column past the row's end.
    return rows_.at(index.row()).value(index.column());
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return numberedRowsHeader(columns_, section, orientation, role);
}

} // namespace qv
