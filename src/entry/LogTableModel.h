#pragma once

#include <QAbstractTableModel>

#include <memory>

class QAbstractItemView;

namespace qv {

class BoundRecord;
class Recordset;

// The open log as a table for the log page: the same rows as the entry window's
// bound record, in the same order, sharing one current row with it. Selecting a
// row moves the bound record there (which writes a changed record first); a move
// of the bound record moves the selection.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LogTableModel(BoundRecord* record, QObject* parent = nullptr);
    ~LogTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Every row's EditRole value of one column, read in one pass (as data() gives
    // each); raises as the log's reads do.
    QVariantList columnValues(int column) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    BoundRecord* boundRecord() const { return record_; }
    // The row of the bound record's current record; -1 while it is a new one.
    int currentRow() const;
    // Makes a row the current record of the bound record.
    bool setCurrentRow(int row);

    // Keeps a view's current index and the bound record's position together.
    void attachView(QAbstractItemView* view);

Q_SIGNALS:
    void currentRowChanged(int row);
    // A new QSO was stored in the log.
    void qsoAdded();
    // A stored QSO was written again (an edit): the log holds other values.
    void qsoChanged();

private:
    void reset();
    void onRowWritten(const QVariant& bookmark, bool added);
    Recordset* reader() const;

    BoundRecord* record_;
    mutable std::unique_ptr<Recordset> reader_;
    QStringList fields_;
    int rows_ = 0;
};

} // namespace qv
