#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

namespace qv {

// The maintenance grids' headers: the column names across, row numbers from 1 down.
inline QVariant numberedRowsHeader(const QStringList& columns, int section, Qt::Orientation orientation, int role)
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columns.value(section);
    return section + 1;
}

// A read-only table of rows taken from a query: what the maintenance windows'
// grids show of their last result.
class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QStringList& columns, QList<QVariantList> rows);
    const QVariantList& row(int r) const { return rows_.at(r); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList columns_;
    QList<QVariantList> rows_;
};

} // namespace qv
