/*
 * Presents the rows a RegisterStore holds as a Qt table model: cells are formatted text, headers
 * are the store's field names, and edits go to the writeCell callback. The model keeps no data of
 * its own, so after the store loads again, reset() must be called for views to read again.
 */
#include "qsl/databases/QslRegisterModel.h"

#include "qsl/databases/RegisterStore.h"

namespace qv {

QslRegisterModel::QslRegisterModel(RegisterStore& store, QObject* parent) : QAbstractTableModel(parent), store_(store) {}

void QslRegisterModel::reset()
{
    // An empty reset pair is enough because every count and cell is read from the store when
    // asked.
    beginResetModel();
    endResetModel();
}

int QslRegisterModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store_.rowCount();
}

int QslRegisterModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : store_.columnCount();
}

QString QslRegisterModel::text(int row, int column) const
{
    const QVariant v = store_.value(row, column);
    // Null is checked first, so an empty Yes/No cell shows blank rather than "No".
    if (v.isNull())
        return {};
    if (yesNoColumns.contains(column))
        return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (dateColumns.contains(column))
        return registerDateText(v);
    // Doubles print with up to ten significant digits, so 14.0 shows as "14".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 10);
    return v.toString();
}

QVariant QslRegisterModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

QVariant QslRegisterModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (o == Qt::Horizontal)
        return store_.fields().value(section);
    return {};
}

Qt::ItemFlags QslRegisterModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only rows with a rowid of 0 or more are editable (a query without rowids gives -1), and only
    // while a writer is set.
    if (index.isValid() && store_.rowId(index.row()) >= 0 && writeCell)
        f |= Qt::ItemIsEditable;
    return f;
}

bool QslRegisterModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !writeCell)
        return false;
    // An edit whose text equals the cell as shown is not written, so leaving a cell unchanged
    // costs no write.
    if (value.toString() == text(index.row(), index.column()))
        return false;
    if (!writeCell(index.row(), index.column(), value.toString()))
        return false;
    // dataChanged is emitted only after the writer accepted the value.
    Q_EMIT dataChanged(index, index);
    return true;
}

} // namespace qv
