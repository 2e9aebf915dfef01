#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace qv {

// The QSOs a Log Maintenance check found, for its grid: the numbers of the QSOs
// in the order found, their whole rows read a block at a time as the grid shows
// them (a check can find tens of thousands; the operator sees a screenful).
class FoundQsosModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Whole rows of the given QSOs in that order (an empty row for one gone).
    using RowReader = std::function<QList<QVariantList>(const QList<qint64>&)>;

    using QAbstractTableModel::QAbstractTableModel;

    void setFound(const QStringList& columns, QList<qint64> qsos, RowReader read);
    void clear() { setFound({}, {}, {}); }

    qint64 qsoNo(int row) const { return qsos_.value(row, -1); }
    QVariant value(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(qsos_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    static constexpr int kBlockRows = 100;

    QStringList columns_;
    QList<qint64> qsos_;
    RowReader read_;
    mutable QHash<int, QList<QVariantList>> blocks_;   // rows read, by block
};

} // namespace qv
