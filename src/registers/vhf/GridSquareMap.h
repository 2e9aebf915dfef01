#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

namespace qv {

// One row of the data grid as the square map colours it.
struct GridMapRow {
    QString locator;
    QString callsign;
    bool confirmed = false;
    bool eConfirmed = false;
};

// VHFGRID: the small Maidenhead map of the grid-square window, either the
// 18 x 18 fields of the world (AR at the top left, RA at the bottom right) or
// the 10 x 10 squares of one field (F09 top left, F00 bottom left, F99 top
// right). Cells are painted light red (&HC0C0FF) or red (&HFF).
class GridSquareMap : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int LightRed = 12632319; // &HC0C0FF
    static constexpr int Red = 255;           // &HFF

    explicit GridSquareMap(QObject* parent = nullptr);

    // Empties the map (no rows, no columns).
    void clearMap();
    // The field map; only for "*" (any other text leaves 18 x 18 empty cells).
    void DrawFields(const QString& field);
    // The squares of a field; nothing for "*" or an empty text.
    void drawGrid(const QString& field);
    // Paints the squares of the rows in their order: light red when the row
    // is not card-confirmed or is confirmed electronically, else red; a later
    // row of the same square paints over an earlier one. Rows without a
    // callsign are skipped. Nothing while the fields are shown.
    void FillGrid(const QList<GridMapRow>& rows);
    // Paints the listed fields light red.
    void fillFields(const QStringList& fields);

    bool fieldsShown() const { return fieldsShown_; }
    // The cell's text: a field (2 characters) or a square (4).
    QString cellText(int row, int column) const;
    // The Windows colour number painted in a cell, 0 when none.
    int cellColour(int row, int column) const { return colours_.value(key(row, column), 0); }
    // Row and column of a square or field on the map shown (-1, -1 when not on it).
    QPair<int, int> cellOf(const QString& name) const;

    // Column width and row height of the map shown, in twips.
    int columnTwips() const { return fieldsShown_ ? 365 : 590; }
    int rowTwips() const { return fieldsShown_ ? 263 : 480; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static int key(int row, int column) { return row * 32 + column; }
    void paint(int row, int column, int colour);

    int size_ = 0;
    bool fieldsShown_ = false;
    bool fieldsDrawn_ = false; // the field map has its texts
    QString field_;
    QHash<int, int> colours_;
};

} // namespace qv
