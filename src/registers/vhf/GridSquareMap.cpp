/*
 * Keeps the Maidenhead map as a square table model whose size is 0 when cleared, 18 for the
 * world's fields or 10 for the squares of one field; fieldsShown_ selects which coordinates
 * cellText, cellOf and the fill methods use. A caller first picks a map with clearMap, DrawFields
 * or drawGrid, each of which resets the model and drops every painted colour, and then paints
 * cells with FillGrid or fillFields. Colours are kept in a hash keyed by row and column, so an
 * unpainted cell reports 0 and has no background.
 */
#include "registers/vhf/GridSquareMap.h"

#include "platform/WindowsColour.h"

namespace qv {

GridSquareMap::GridSquareMap(QObject* parent) : QAbstractTableModel(parent) {}

void GridSquareMap::clearMap()
{
    // clearMap leaves fieldsShown_ unchanged, so columnTwips and rowTwips keep the previous map's
    // sizes.
    beginResetModel();
    size_ = 0;
    field_.clear();
    fieldsDrawn_ = false;
    colours_.clear();
    endResetModel();
}

void GridSquareMap::DrawFields(const QString& field)
{
    beginResetModel();
    fieldsShown_ = true;
    size_ = 18;
    field_.clear();
    fieldsDrawn_ = field == QLatin1String("*");
    colours_.clear();
    endResetModel();
}

void GridSquareMap::drawGrid(const QString& field)
{
    beginResetModel();
    fieldsShown_ = false;
    colours_.clear();
    fieldsDrawn_ = false;
    // Only the first two letters count and case is ignored, so "jo01" gives field "JO"; "*", a
    // single letter or a letter past R gives an empty map of size 0, which FillGrid then ignores.
    const QString f = field.left(2).toUpper();
    const bool valid = f.size() == 2 && f.at(0) >= QLatin1Char('A') && f.at(0) <= QLatin1Char('R')
        && f.at(1) >= QLatin1Char('A') && f.at(1) <= QLatin1Char('R');
    field_ = valid ? f : QString();
    size_ = valid ? 10 : 0;
    endResetModel();
}

void GridSquareMap::paint(int row, int column, int colour)
{
    // Out-of-range cells are dropped, which also keeps fillFields from painting letters outside A
    // to R.
    if (row < 0 || column < 0 || row >= size_ || column >= size_)
        return;
    colours_.insert(key(row, column), colour);
    const QModelIndex at = index(row, column);
    Q_EMIT dataChanged(at, at, {Qt::BackgroundRole});
}

void GridSquareMap::FillGrid(const QList<GridMapRow>& rows)
{
    if (fieldsShown_ || field_.isEmpty())
        return;
    for (const GridMapRow& r : rows) {
        if (r.callsign.trimmed().isEmpty())
            continue;
        const QString loc = r.locator.trimmed().toUpper();
        if (loc.size() < 4 || !loc.startsWith(field_))
            continue;
        const QChar lon = loc.at(2);
        const QChar lat = loc.at(3);
        if (!lon.isDigit() || !lat.isDigit())
            continue;
        // The latitude digit counts up from the bottom row: "JO01" has longitude 0 and latitude 1,
        // so it lands on row 9 - 1 = 8, column 0.
        paint(9 - lat.digitValue(), lon.digitValue(), (!r.confirmed || r.eConfirmed) ? LightRed : Red);
    }
}

void GridSquareMap::fillFields(const QStringList& fields)
{
    if (!fieldsShown_)
        return;
    for (const QString& f : fields) {
        const QString u = f.trimmed().toUpper();
        if (u.size() != 2)
            continue;
        // The second letter gives the row counted down from R and the first the column counted
        // from A: "JO" paints row 82 - 79 = 3, column 74 - 65 = 9.
        paint(82 - u.at(1).unicode(), u.at(0).unicode() - 65, LightRed);
    }
}

QString GridSquareMap::cellText(int row, int column) const
{
    if (row < 0 || column < 0 || row >= size_ || column >= size_)
        return QString();
    // Row 0, column 0 reads "AR" on the field map, and "JO09" on the square map of field "JO".
    if (fieldsShown_)
        return fieldsDrawn_ ? QString(QChar(65 + column)) + QChar(82 - row) : QString();
    return field_ + QString::number(column) + QString::number(9 - row);
}

QPair<int, int> GridSquareMap::cellOf(const QString& name) const
{
    const QString u = name.trimmed().toUpper();
    if (fieldsShown_ && u.size() >= 2) {
        // On the field map only the first two letters are read, so a four-character square such as
        // "JO01" finds the cell of its field.
        const int c = u.at(0).unicode() - 65, r = 82 - u.at(1).unicode();
        if (c >= 0 && c < 18 && r >= 0 && r < 18)
            return {r, c};
    } else if (!fieldsShown_ && u.size() >= 4 && u.startsWith(field_) && !field_.isEmpty() && u.at(2).isDigit()
               && u.at(3).isDigit()) {
        return {9 - u.at(3).digitValue(), u.at(2).digitValue()};
    }
    return {-1, -1};
}

int GridSquareMap::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size_; }
int GridSquareMap::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : size_; }

QVariant GridSquareMap::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::BackgroundRole: {
        const int c = cellColour(index.row(), index.column());
        return c ? QVariant(colourFromWindowsNumber(c)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignBottom);
    default:
        return {};
    }
}

Qt::ItemFlags GridSquareMap::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace qv
