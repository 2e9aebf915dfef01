/*
 * Holds the rows of one search exactly as read and shows them in a table view. setRows replaces
 * the columns, the rows and the optional row numbers in one model reset, and finds the first
 * column named "date". data shows that column as DD/MM/YYYY, and gives the edit role as plain
 * text. setData hands a changed cell to writeCell and keeps the value it returns.
 */
#include "mainwindow/plugins/PluginRowsModel.h"

#include "mainwindow/maintenance/RowsModel.h"

#include <QDate>
#include <QDateTime>

namespace qv {

// Takes a QDate, the day part of a QDateTime, or a string whose first ten characters are an ISO
// day. Any other value, or text that does not parse, comes back unchanged.
QVariant pluginGridDay(const QVariant& value)
{
    QDate day;
    if (value.typeId() == QMetaType::QDate)
        day = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        day = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QString)
        day = QDate::fromString(value.toString().left(10), Qt::ISODate);
    return day.isValid() ? QVariant(day.toString(QStringLiteral("dd/MM/yyyy"))) : value;
}

void PluginRowsModel::setRows(const QStringList& columns, QList<QVariantList> rows, QList<qlonglong> rowids)
{
    beginResetModel();
    columns_ = columns;
    rows_ = std::move(rows);
    // Row numbers are kept only when there is one for each row. Otherwise the list is emptied, so
    // editable() is false and no cell takes edits.
    rowids_ = rowids.size() == rows_.size() ? std::move(rowids) : QList<qlonglong>{};
    // The column named "date" shows its day as DD/MM/YYYY.
    dateColumn_ = -1;
    // Only the first case-insensitive match counts; with no match dateColumn_ stays -1.
    for (int c = 0; c < columns_.size() && dateColumn_ < 0; ++c)
        if (columns_.at(c).compare(QLatin1String("date"), Qt::CaseInsensitive) == 0)
            dateColumn_ = c;
    endResetModel();
}

QVariant PluginRowsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // value() yields an invalid QVariant when a row is shorter than the column index.
    const QVariant v = rows_.at(index.row()).value(index.column());
    const QVariant shown = index.column() == dateColumn_ ? pluginGridDay(v) : v;
    // The editor is a line of text, whatever the column holds.
    if (role == Qt::EditRole)
        return shown.isNull() ? QString() : shown.toString();
    return shown;
}

bool PluginRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable())
        return false;
    const QString typed = value.toString();
    // A cell left as it was is not written.
    if (typed == data(index, Qt::EditRole).toString())
        return false;
    // rowids_ holds one entry for each row here, because editable() has checked it is non-empty
    // and setRows keeps it only when the counts match.
    const std::optional<QVariant> stored = writeCell(rowids_.at(index.row()), index.column(), typed);
    if (stored)
        rows_[index.row()][index.column()] = *stored;
    // Shown again either way: the value now stored, or the one kept.
    Q_EMIT dataChanged(index, index);
    return stored.has_value();
}

Qt::ItemFlags PluginRowsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && editable())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant PluginRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return numberedRowsHeader(columns_, section, orientation, role);
}

} // namespace qv
