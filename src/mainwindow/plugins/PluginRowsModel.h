#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace qv {

// The rows of the last plug-in search as stored, shown with a day as
// DD/MM/YYYY. When each row is known by its row number in the one table it
// came from, its cells take edits: an edit is handed to writeCell, and the
// cell keeps what that returns as stored, or its stored value when nothing
// was written.
class PluginRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // rowids: one a row when the rows take edits, else empty.
    void setRows(const QStringList& columns, QList<QVariantList> rows, QList<qlonglong> rowids = {});

    // (row number, column, typed text) -> the value now stored; nullopt when
    // the edit was refused or failed (the writer tells the operator why).
    std::function<std::optional<QVariant>(qlonglong rowid, int column, const QString& typed)> writeCell;

    bool editable() const { return !rowids_.isEmpty() && bool(writeCell); }
    const QVariant& stored(int row, int column) const { return rows_.at(row).at(column); }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(columns_.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList columns_;
    QList<QVariantList> rows_;
    QList<qlonglong> rowids_;
    int dateColumn_ = -1;
};

// A day as the grid shows it (DD/MM/YYYY); a value that is no day stays as it is.
QVariant pluginGridDay(const QVariant& value);

} // namespace qv
