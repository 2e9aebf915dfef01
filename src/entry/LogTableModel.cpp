/*
 * Shows the bound record's recordset as a flat Qt table and keeps one view's selection in step
 * with the record's position. Field names and the row count are taken at reset and changed only by
 * reset() and onRowWritten(). Cells are read through reader_, a clone of the recordset made on
 * demand, so a read moves the clone, not the bound record. BoundRecord's signals drive the model:
 * rowsReset rebuilds it, rowWritten appends a row, rebuilds or repaints, and reposition is passed
 * on as currentRowChanged, which attachView() follows in both directions.
 */
#include "entry/LogTableModel.h"

#include "entry/BoundRecord.h"
#include "settings/ErrorTrap.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTimer>

namespace qv {

LogTableModel::LogTableModel(BoundRecord* record, QObject* parent) : QAbstractTableModel(parent), record_(record)
{
    connect(record_, &BoundRecord::rowsReset, this, &LogTableModel::reset);
    connect(record_, &BoundRecord::rowWritten, this, &LogTableModel::onRowWritten);
    connect(record_, &BoundRecord::reposition, this, [this] { Q_EMIT currentRowChanged(currentRow()); });
    reset();
}

LogTableModel::~LogTableModel() = default;

// The clone is made on the first read and kept until reset() drops it. It stays null while the
// bound record has no recordset, and data() and columnValues() then return nothing.
Recordset* LogTableModel::reader() const
{
    if (!reader_ && record_->recordset())
        reader_ = record_->recordset()->clone();
    return reader_.get();
}

// Dropping reader_ makes the next read clone whatever recordset the bound record holds now.
void LogTableModel::reset()
{
    beginResetModel();
    reader_.reset();
    Recordset* rs = record_->recordset();
    fields_ = rs ? rs->fieldNames() : QStringList();
    rows_ = rs ? rs->recordCount() : 0;
    endResetModel();
}

void LogTableModel::onRowWritten(const QVariant&, bool added)
{
    const int count = record_->recordset() ? record_->recordset()->recordCount() : 0;
    // An added write that grows the count by exactly one appends a last row. For example, rows_ 10
    // and count 11 insert row 10 alone.
    if (added && count == rows_ + 1) {
        beginInsertRows({}, rows_, rows_);
        rows_ = count;
        endInsertRows();
        Q_EMIT qsoAdded();
        return;
    }
    // Any other change of count, for example 10 to 12 or 10 to 9, rebuilds the whole model.
    if (count != rows_) {
        reset();
        if (added)
            Q_EMIT qsoAdded();
        else
            Q_EMIT qsoChanged();
        return;
    }
    // With the count unchanged only a repaint is needed: the current row, or every row while the
    // record is a new one (row -1).
    const int row = currentRow();
    if (row >= 0)
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    else if (rows_ > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    if (!added)
        Q_EMIT qsoChanged();
}

int LogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant LogTableModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry values; every other role is empty.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    Recordset* rs = reader();
    if (!rs)
        return {};
    QVariant v;
    ErrorTrap trap(QStringLiteral("LogTableModel_data"));
    trap.run([&] {
        // The seek is skipped when the clone already stands on the row, so the cells of one row
        // cost one move. When the seek fails, v stays empty.
        if (rs->absolutePosition() != index.row() && !rs->setAbsolutePosition(index.row()))
            return;
        v = rs->value(index.column());
    });
    if (role == Qt::EditRole)
        return v;
    // A column whose name matches a QSO field (in any case) is formatted by the bound record's
    // displayText(); any other column shows the raw value.
    const QString name = fields_.value(index.column());
    for (int f = 0; f < QsoField::Count; ++f)
        if (qsoFieldName(f).compare(name, Qt::CaseInsensitive) == 0)
            return record_->displayText(f, v);
    return v;
}

QVariantList LogTableModel::columnValues(int column) const
{
    Recordset* rs = reader();
    return rs ? rs->columnValues(column) : QVariantList();
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return fields_.value(section);
    // Vertical headers number rows from one, so section 0 shows 1.
    return section + 1;
}

int LogTableModel::currentRow() const { return record_->absolutePosition(); }

bool LogTableModel::setCurrentRow(int row)
{
    if (row == currentRow())
        return true;
    // The bound record decides whether it can move, and it may refuse; the false result reaches
    // attachView(), which puts the selection back.
    return record_->moveTo(row);
}

void LogTableModel::attachView(QAbstractItemView* view)
{
    view->setModel(this);
    QPointer<QAbstractItemView> v(view);
    // Does nothing once the view is deleted, which is why it holds a QPointer. Row -1 clears the
    // selection. Otherwise it selects the whole current row and keeps the view's column, or column
    // 0 when there is none. reselect sets the row again even when the view is already on it.
    auto syncView = [this, v](bool reselect = false) {
        if (!v || !v->selectionModel())
            return;
        const int row = currentRow();
        const QModelIndex cur = v->selectionModel()->currentIndex();
        if (row < 0) {
            v->selectionModel()->clearSelection();
            return;
        }
        if (cur.row() != row || reselect)
            v->selectionModel()->setCurrentIndex(index(row, qMax(0, cur.column())),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    // Record to view: each move of the bound record moves the view's current row.
    connect(this, &LogTableModel::currentRowChanged, view, [syncView] { syncView(); });
    // View to record: a current row that differs from the record's position asks the record to
    // move there.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, syncView](const QModelIndex& current) {
                if (current.isValid() && current.row() != currentRow() && !setCurrentRow(current.row())) {
                    // The record could not be left: the selection goes back. The
                    // click that asked for the move selects its own row after
                    // this, so the selection is set again once it is done.
                    syncView();
                    QTimer::singleShot(0, this, [syncView] { syncView(true); });
                }
            });
    // A record made current before the view came (the log's load) is its current row too.
    syncView();
}

} // namespace qv
