#include "mainwindow/maintenance/FoundQsosModel.h"

#include "mainwindow/GridLayout.h"
#include "mainwindow/maintenance/RowsModel.h"

#include "platform/QvError.h"
#include "settings/ErrorLog.h"

namespace qv {

void FoundQsosModel::setFound(const QStringList& columns, QList<qint64> qsos, RowReader read)
{
    beginResetModel();
    columns_ = columns;
    qsos_ = std::move(qsos);
    read_ = std::move(read);
    blocks_.clear();
    endResetModel();
}

QVariant FoundQsosModel::value(int row, int column) const
{
    if (row < 0 || row >= qsos_.size())
        return {};
    const int block = row / kBlockRows;
    auto it = blocks_.constFind(block);
    if (it == blocks_.constEnd()) {
        QList<QVariantList> rows;
        if (read_) {
            // Painting cannot fail: a log gone or locked since the check shows
            // empty rows and says why in the error log.
            try {
                rows = read_(qsos_.mid(qsizetype(block) * kBlockRows, kBlockRows));
            } catch (const QvError& e) {
                ErrorLog(QStringLiteral("frmLogMaintenance_DBGrid1"), e.number(), e.description());
            }
        }
        it = blocks_.insert(block, rows);
    }
    return it->value(row % kBlockRows).value(column);
}

QVariant FoundQsosModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = value(index.row(), index.column());
    // A frequency shows whole, as the log page shows it with no format chosen.
    const QString field = columns_.value(index.column());
    if (role == Qt::DisplayRole && field.compare(QLatin1String("Band"), Qt::CaseInsensitive) == 0)
        return formatGridCell(v, field, QString());
    return v;
}

QVariant FoundQsosModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return numberedRowsHeader(columns_, section, orientation, role);
}

} // namespace qv
