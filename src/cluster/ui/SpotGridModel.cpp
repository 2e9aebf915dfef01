/*
 * Serves the spots of a cluster grid as a table model whose captions and column alignment come
 * from the constructor's format string and whose colours come from later styling. Rows are
 * appended to a deque oldest first and mapped in reverse, so the first spot row of the grid is the
 * newest row the view knows. addTop appends, and showNewRows tells the view about every row beyond
 * shown_, either at once or when a hold ends.
 */
#include "cluster/ui/SpotGridModel.h"

#include "platform/WindowsColour.h"

#include <QBrush>
#include <QFont>

namespace qv {

SpotGridModel::SpotGridModel(const QString& formatString, bool headerRow, qint32 backColour, QObject* parent)
    : QAbstractTableModel(parent), headerRow_(headerRow), backColour_(backColour)
{
    const QStringList parts = formatString.split(u'|');
    for (int c = 0; c < 9; ++c) {
        // Each of the nine columns takes the "|"-separated part at its index; a missing part gives
        // an empty, left-aligned caption. A leading ">" aligns right, "^" centres, "<" or none
        // aligns left, and the marker is stripped: "<Nr.|>FREQ" gives "Nr." left and "FREQ" right.
        QString p = c < parts.size() ? parts[c] : QString();
        Qt::Alignment a = Qt::AlignLeft;
        if (p.startsWith(u'>'))
            a = Qt::AlignRight;
        else if (p.startsWith(u'^'))
            a = Qt::AlignHCenter;
        if (p.startsWith(u'>') || p.startsWith(u'<') || p.startsWith(u'^'))
            p = p.mid(1);
        align_[c] = a | Qt::AlignVCenter;
        captions_ << p.trimmed();
    }
}

int SpotGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(shown_) + firstSpotRow();
}

int SpotGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 9;
}

const SpotGridModel::Row* SpotGridModel::spotAt(int gridRow) const
{
    const int i = gridRow - firstSpotRow();
    if (i < 0 || i >= int(shown_))
        return nullptr;
    // Reversed index: with shown_ 3 and a header row, grid row 1 is rows_[2] and grid row 3 is
    // rows_[0]; held rows beyond shown_ are never reached.
    return &rows_[shown_ - 1 - size_t(i)];
}

QVariant SpotGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int c = index.column();
    if (headerRow_ && index.row() == 0) {
        if (role == Qt::DisplayRole)
            return captions_.value(c);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    }
    const Row* r = spotAt(index.row());
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return r->cells[c];
    case Qt::TextAlignmentRole:
        return int(align_[c]);
    case Qt::ForegroundRole:
        return r->fore[c] ? QBrush(colourFromWindowsNumber(*r->fore[c])) : QVariant();
    case Qt::BackgroundRole:
        // A cell with no background of its own takes the colour given to the constructor.
        return QBrush(colourFromWindowsNumber(r->back[c].value_or(backColour_)));
    case Qt::FontRole:
        if (r->bold[c]) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant SpotGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captions_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

int SpotGridModel::addTop(std::array<QString, 9> cells)
{
    Row& r = rows_.emplace_back();
    r.cells = std::move(cells);
    // The INFO column starts with foreground colour number 0 before any styling.
    r.fore[3] = 0x000000;
    if (!holding_)
        showNewRows();
    // The same row number is returned even while held, when the new row is not in the grid yet.
    return firstSpotRow();
}

void SpotGridModel::holdNewRows(bool hold)
{
    holding_ = hold;
    if (!hold)
        showNewRows();
}

void SpotGridModel::showNewRows()
{
    if (rows_.size() == shown_)
        return;
    // Rows are kept oldest first: the new ones come in on top, newest first.
    const int first = firstSpotRow();
    // All held rows go in as one block at the top. Example: shown_ 10, 13 rows kept, no header
    // row: grid rows 0 to 2 are inserted.
    beginInsertRows({}, first, first + int(rows_.size() - shown_) - 1);
    shown_ = rows_.size();
    endInsertRows();
}

void SpotGridModel::styleTop(const SpotVerdict& v)
{
    if (rows_.empty())
        return;
    Row& r = rows_.back();
    for (int c = 0; c < 9; ++c) {
        // Only values the verdict sets overwrite, and bold is only ever switched on, so repeated
        // styling accumulates.
        if (v.fore[c])
            r.fore[c] = v.fore[c];
        if (v.back[c])
            r.back[c] = v.back[c];
        if (v.bold[c])
            r.bold[c] = true;
    }
    // A row still held is drawn with its colours when it comes in.
    if (shown_ == rows_.size()) {
        const int row = firstSpotRow();
        Q_EMIT dataChanged(index(row, 0), index(row, 8));
    }
}

} // namespace qv
