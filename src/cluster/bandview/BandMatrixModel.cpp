/*
 * Holds the band view's rows for one band window. drawmatrix rebuilds the rows with a full model
 * reset; AddCallsign then writes one spot at a time, and clearEntry or ageOut empties rows again.
 * Apart from drawmatrix, every change emits dataChanged only for the rows or marker cells it
 * touches. A row starts with its own kHz (window start plus row index), holds the spot's exact kHz
 * while a spot sits there, and gets its own kHz back from clearEntry.
 */
#include "cluster/bandview/BandMatrixModel.h"

#include <QBrush>
#include <QFont>

namespace qv {

BandMatrixModel::BandMatrixModel(QObject* parent) : QAbstractTableModel(parent) {}

void BandMatrixModel::setColours(const QColor& worked, const QColor& notWorked)
{
    worked_ = worked;
    notWorked_ = notWorked;
}

void BandMatrixModel::drawmatrix(double bandMHz)
{
    beginResetModel();
    band_ = bandMHz;
    window_ = GetMatrixData(bandMHz * 1000.0);
    rows_.clear();
    // Outside the known bands the window is all zero and the model stays empty; on 7 MHz the
    // window 7000 to 7300 gives 301 rows.
    if (window_.bandMHz > 0)
        rows_.resize(size_t(window_.windowEndKHz - window_.windowStartKHz + 1));
    for (size_t r = 0; r < rows_.size(); ++r)
        rows_[r].kHz = ownKHz(int(r));
    marker_ = rows_.empty() ? -1 : 0;
    endResetModel();
}

int BandMatrixModel::AddCallsign(const Spot& spot, const QDateTime& now)
{
    if (rows_.empty() || spot.call.isEmpty())
        return -1;
    // The added 0.01 lifts exact halves before the row is rounded to even: 7004.5 kHz would round
    // to row 4 but lands on row 5.
    const MatrixBandInfo info = GetMatrixData(spot.kHz + 0.01);
    // A spot on another band, or below the window start (10000 to 10099 kHz on 10 MHz, whose
    // window starts at 10100), is not placed.
    if (info.bandMHz != band_ || info.rowOffset < 0 || info.rowOffset >= int(rows_.size()))
        return -1;
    const int r = info.rowOffset;
    Row& row = rows_[size_t(r)];
    // Asked with the row's current kHz before this spot's kHz replaces it; without a hook every
    // spot takes the not-worked colour.
    const bool worked = workedBefore_ && workedBefore_(spot.call, row.kHz);
    row.call = spot.call;
    row.colour = worked ? worked_ : notWorked_;
    row.remarks = spot.remarks;
    row.added = now;
    row.kHz = spot.kHz;
    row.spotter = spot.spotter;
    row.code = spot.code;
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
    return r;
}

void BandMatrixModel::clearEntry(int r)
{
    if (r < 0 || r >= int(rows_.size()))
        return;
    rows_[size_t(r)] = Row{};
    rows_[size_t(r)].kHz = ownKHz(r);
    Q_EMIT dataChanged(index(r, 0), index(r, ColumnCount - 1));
}

std::vector<int> BandMatrixModel::ageOut(const QDateTime& cutoff)
{
    std::vector<int> cleared;
    for (int r = 0; r < int(rows_.size()); ++r) {
        const Row& row = rows_[size_t(r)];
        // Rows never filled have an invalid time and are skipped.
        if (row.added.isValid() && row.added <= cutoff) {
            clearEntry(r);
            cleared.push_back(r);
        }
    }
    return cleared;
}

void BandMatrixModel::setMarkerRow(int row)
{
    const int old = marker_;
    marker_ = row;
    // Both the old and the new marker cells are repainted; an out-of-range row just takes the
    // marker off every row.
    if (old >= 0 && old < int(rows_.size()))
        Q_EMIT dataChanged(index(old, ColMarker), index(old, ColMarker));
    if (row >= 0 && row < int(rows_.size()))
        Q_EMIT dataChanged(index(row, ColMarker), index(row, ColMarker));
}

double BandMatrixModel::rowKHz(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].kHz : 0;
}

QColor BandMatrixModel::callColour(int row) const
{
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].colour : QColor();
}

QString BandMatrixModel::text(int r, int column) const
{
    if (r < 0 || r >= int(rows_.size()))
        return QString();
    const Row& row = rows_[size_t(r)];
    switch (column) {
    case ColLabel:
        // Every fifth row carries its MHz label, e.g. row 5 on 7 MHz shows "7.005 -"; the other
        // rows show a tick.
        if (r % 5 == 0)
            return QString::number(ownKHz(r) / 1000.0, 'f', 3) + QStringLiteral(" -");
        return QStringLiteral("-");
    case ColMarker:
        return r == marker_ ? QStringLiteral(">") : QString();
    case ColCall:
        return row.call;
    case ColRemarks:
        return row.remarks;
    case ColAdded:
        return row.added.isValid() ? row.added.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    case ColKHz:
        return matrixKHzText(row.kHz);
    case ColSpotter:
        return row.spotter;
    case ColCode:
        return row.code;
    default:
        return QString();
    }
}

int BandMatrixModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BandMatrixModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BandMatrixModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ForegroundRole:
        if (index.column() == ColMarker)
            return QBrush(Qt::red);
        // Only a row with a set colour gets a brush; empty rows keep the view's default.
        if (index.column() == ColCall && rows_[size_t(index.row())].colour.isValid())
            return QBrush(rows_[size_t(index.row())].colour);
        return {};
    case Qt::FontRole:
        if (index.column() == ColMarker || index.column() == ColCall) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

} // namespace qv
