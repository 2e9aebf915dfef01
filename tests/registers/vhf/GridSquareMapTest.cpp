// VHFGRID as a model: cell texts and places of the field and square maps, and
// the colours the rows paint.
#include "registers/vhf/GridSquareMap.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Row 0 is the north edge: the row is 9 minus the second digit and the column is the first digit,
// so JO01 sits at (8, 0). A square of another field has no cell and gives (-1, -1).
TEST(GridSquareMap, SquaresOfAFieldRunWestToEastAndSouthToNorth)
{
    GridSquareMap m;
    m.drawGrid(QStringLiteral("JO"));
    ASSERT_EQ(m.rowCount(), 10);
    ASSERT_EQ(m.columnCount(), 10);
    EXPECT_FALSE(m.fieldsShown());
    EXPECT_EQ(m.cellText(0, 0), QStringLiteral("JO09"));
    EXPECT_EQ(m.cellText(9, 0), QStringLiteral("JO00"));
    EXPECT_EQ(m.cellText(9, 9), QStringLiteral("JO90"));
    EXPECT_EQ(m.cellText(0, 9), QStringLiteral("JO99"));
    EXPECT_EQ(m.cellOf(QStringLiteral("JO01")), qMakePair(8, 0));
    EXPECT_EQ(m.cellOf(QStringLiteral("IO91")), qMakePair(-1, -1));
    EXPECT_EQ(m.columnTwips(), 590);
    EXPECT_EQ(m.rowTwips(), 480);
    // Nothing is drawn for all fields or none.
    for (const char* f : {"*", ""}) {
        m.drawGrid(QString::fromLatin1(f));
        EXPECT_EQ(m.rowCount(), 0) << f;
    }
}

// Columns run A to R west to east and rows R to A top to bottom. JO lands in column 9 (J) and row
// 17 - 14 = 3 (O).
TEST(GridSquareMap, FieldMapHasArTopLeftAndRaBottomRight)
{
    GridSquareMap m;
    m.DrawFields(QStringLiteral("*"));
    ASSERT_EQ(m.rowCount(), 18);
    EXPECT_TRUE(m.fieldsShown());
    EXPECT_EQ(m.cellText(0, 0), QStringLiteral("AR"));
    EXPECT_EQ(m.cellText(0, 1), QStringLiteral("BR"));
    EXPECT_EQ(m.cellText(0, 17), QStringLiteral("RR"));
    EXPECT_EQ(m.cellText(17, 0), QStringLiteral("AA"));
    EXPECT_EQ(m.cellText(17, 17), QStringLiteral("RA"));
    EXPECT_EQ(m.cellOf(QStringLiteral("JO")), qMakePair(3, 9));
    EXPECT_EQ(m.cellText(3, 9), QStringLiteral("JO"));
    EXPECT_EQ(m.columnTwips(), 365);
    // Any other text leaves an empty 18 x 18 grid.
    m.DrawFields(QStringLiteral("JO"));
    EXPECT_EQ(m.rowCount(), 18);
    EXPECT_EQ(m.cellText(3, 9), QString());
}

// One sequence of rows given to FillGrid and the colour expected on JO01, where 0 means unpainted.
struct ColourCase {
    const char* name;
    QList<GridMapRow> rows;
    int colour;   // of JO01
};

// Only the last row for a square counts. A card without LoTW gives Red; every other confirmation
// state gives LightRed. A row with no callsign or in another field paints nothing, and JO09 at (0,
// 0) stays 0 in every case.
TEST(GridSquareMap, TheLastRowOfASquareDecidesItsColour)
{
    const ColourCase cases[] = {
        {"worked only", {{"JO01", "G4A", false, false}}, GridSquareMap::LightRed},
        {"card", {{"JO01", "G4A", true, false}}, GridSquareMap::Red},
        {"card and LoTW", {{"JO01", "G4A", true, true}}, GridSquareMap::LightRed},
        {"LoTW only", {{"JO01", "G4A", false, true}}, GridSquareMap::LightRed},
        {"card, then unconfirmed", {{"JO01", "G4A", true, false}, {"JO01", "G4B", false, false}}, GridSquareMap::LightRed},
        {"unconfirmed, then card", {{"JO01", "G4B", false, false}, {"JO01", "G4A", true, false}}, GridSquareMap::Red},
        {"no callsign", {{"JO01", "", true, false}}, 0},
        {"other field", {{"IO91", "G4A", true, false}}, 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        GridSquareMap m;
        m.drawGrid(QStringLiteral("JO"));
        m.FillGrid(c.rows);
        EXPECT_EQ(m.cellColour(8, 0), c.colour);
        EXPECT_EQ(m.cellColour(0, 0), 0);
    }
}

// Field names match in any case ("io"), and text that is not a field ("X") paints nothing.
TEST(GridSquareMap, FieldsArePaintedOnlyOnTheFieldMap)
{
    GridSquareMap m;
    m.DrawFields(QStringLiteral("*"));
    m.fillFields({QStringLiteral("JO"), QStringLiteral("io"), QStringLiteral("X")});
    EXPECT_EQ(m.cellColour(3, 9), GridSquareMap::LightRed);
    EXPECT_EQ(m.cellColour(m.cellOf(QStringLiteral("IO")).first, m.cellOf(QStringLiteral("IO")).second), GridSquareMap::LightRed);
    EXPECT_EQ(m.cellColour(0, 0), 0);
    // With all fields shown the square colouring paints nothing.
    m.FillGrid({{"JO01", "G4A", true, false}});
    EXPECT_EQ(m.cellColour(8, 0), 0);
    // The reverse also holds: field painting has no effect on a square map.
    GridSquareMap squares;
    squares.drawGrid(QStringLiteral("JO"));
    squares.fillFields({QStringLiteral("JO")});
    EXPECT_EQ(squares.cellColour(3, 9), 0);
}

} // namespace
} // namespace qv
