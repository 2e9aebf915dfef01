/*
 * Checks the grid helpers: font size to row height, each field's column width, alignment and
 * format, the default width table for a list index, and the export of a model as text into the
 * Output folder. The export tests use a temporary program folder and read back the written bytes,
 * including Errorlog.txt.
 */
#include "convert/WindowGrid.h"

#include "settings/ErrorLog.h"
#include "support/TempProgramFolder.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

using namespace qv;

TEST(WindowGrid, RowHeightsForFontSizes)
{
    // Only the exact strings "8" to "16" give their own heights. Anything else gives 240, the same
    // as "8": "7", "17", the empty string, and " 9" with its leading space.
    const std::pair<const char*, int> cases[] = {{"8", 240}, {"9", 275}, {"10", 300}, {"11", 330}, {"12", 360},
        {"13", 400}, {"14", 440}, {"15", 475}, {"16", 500}, {"7", 240}, {"", 240}, {"17", 240}, {" 9", 240}};
    for (const auto& [size, height] : cases)
        EXPECT_EQ(FontSizeToRowHeight(QString::fromLatin1(size)), height) << size;
}

TEST(WindowGrid, ColumnWidthsAlignmentsAndFormats)
{
    // A name not in the table falls back to 1000, as "Notes" and "" show. "MAP" and "Field" are
    // set to 0.
    const std::pair<const char*, double> widths[] = {{"State", 500}, {"STAB", 400}, {"Locator", 600},
        {"Country", 2140}, {"Island", 3000}, {"Prefix", 570}, {"Pfx", 500}, {"Zone", 500}, {"Prop", 600},
        {"Date", 1000}, {"Callsign", 1200}, {"Band", 600}, {"Mode", 600}, {"Confirmed", 850}, {"MAP", 0},
        {"Field", 0}, {"eConfirmed", 870}, {"Code", 500}, {"Notes", 1000}, {"", 1000}};
    for (const auto& [field, width] : widths)
        EXPECT_EQ(ColumnWidth(QString::fromLatin1(field)), width) << field;

    // Matching ignores case, so "ECONFIRMED" and "mode" get the same code as their mixed-case
    // spellings.
    const std::pair<const char*, int> aligns[] = {{"Confirmed", 2}, {"ECONFIRMED", 2}, {"mode", 2},
        {"Band", 1}, {"Code", 1}, {"Callsign", 0}, {"Country", 0}};
    for (const auto& [field, code] : aligns)
        EXPECT_EQ(ColumnAlignment(QString::fromLatin1(field)), code) << field;

    EXPECT_EQ(ColumnFormat(QStringLiteral("confirmed")), QStringLiteral("Yes/No"));
    EXPECT_EQ(ColumnFormat(QStringLiteral("eConfirmed")), QStringLiteral("Yes/No"));
    // A field with no format gives an empty string, not a default text.
    EXPECT_EQ(ColumnFormat(QStringLiteral("Band")), QString());
}

TEST(WindowGrid, DefaultColumnWidthsFillTheList)
{
    test::TempProgramFolder folder;
    // The array starts zeroed. One call fills all 16 entries and returns the one for the index, so
    // index 9 gives 2500.
    GridColumnWidths widths{};
    EXPECT_EQ(DefaultColWidth(9, widths), 2500);
    const GridColumnWidths expected = {1100, 950, 500, 500, 450, 450, 450, 600, 600, 2500, 1200, 400, 400, 400, 350, 500};
    EXPECT_EQ(widths, expected);
    // Later calls answer from the same table. Indexes 0 and 15 are the two valid ends.
    EXPECT_EQ(DefaultColWidth(0, widths), 1100);
    EXPECT_EQ(DefaultColWidth(15, widths), 500);

    setErrorLoggingOn(true);
    // Indexes outside 0..15 return 0. With logging on, each one adds an entry naming
    // Func_DefaultColWidth, and the array stays as it was.
    EXPECT_EQ(DefaultColWidth(16, widths), 0);
    EXPECT_EQ(DefaultColWidth(-1, widths), 0);
    setErrorLoggingOn(false);
    EXPECT_EQ(widths, expected);
    EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("Func_DefaultColWidth"));
}

TEST(SaveasCSV, WritesEveryRowWithItsHeader)
{
    test::TempProgramFolder folder;
    QStandardItemModel grid(2, 3);
    grid.setHorizontalHeaderLabels({QStringLiteral("Band"), QStringLiteral("Call"), QStringLiteral("QRG")});
    const char* cells[2][3] = {{"20m", "K1ABC", "14025.0"}, {"40m", "F/DL1XY", "7003.5"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            grid.setItem(r, c, new QStandardItem(QString::fromLatin1(cells[r][c])));
    // Non-ASCII text in the last cell checks the encoding: é and € are each written as a single
    // byte.
    grid.item(1, 2)->setText(QStringLiteral("Caf\u00e9 \u20ac"));

    EXPECT_EQ(SaveasCSV(grid, QStringLiteral("Band Map 20m")), QStringLiteral("DONE!  Exported: 3"));
    const QByteArray text = folder.read(QStringLiteral("Output/Band Map 20m.txt"));
    // The header line holds the column titles. Each cell is quoted and followed by a semicolon,
    // and each line ends in CR LF.
    EXPECT_EQ(text, QByteArray("\"Band\";\"Call\";\"QRG\";\r\n"
                               "\"20m\";\"K1ABC\";\"14025.0\";\r\n"
                               "\"40m\";\"F/DL1XY\";\"Caf\xe9 \x80\";\r\n"));

    // An existing export is replaced; a title cannot leave the Output folder.
    QStandardItemModel empty(0, 1);
    // A model without header labels writes the default title "1". The "../" in the title becomes
    // part of the file name, so the file stays inside Output.
    EXPECT_EQ(SaveasCSV(empty, QStringLiteral("../Band Map 20m")), QStringLiteral("DONE!  Exported: 1"));
    EXPECT_EQ(folder.read(QStringLiteral("Output/_.._Band Map 20m.txt")), QByteArray("\"1\";\r\n"));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("Band Map 20m.txt"))));
}

TEST(SaveasCSV, AFileThatCannotBeOpenedGivesTheError)
{
    test::TempProgramFolder folder;
    // A directory at the file's path makes opening the file fail.
    QDir().mkpath(folder.file(QStringLiteral("Output/Blocked.txt"))); // a folder in the file's place
    QStandardItemModel grid(1, 1);
    setErrorLoggingOn(true);
    const QString said = SaveasCSV(grid, QStringLiteral("Blocked"));
    // The message begins with the routine name, the number and the error text. The log entry names
    // BandMap_saveasCSV.
    EXPECT_TRUE(said.startsWith(QStringLiteral("SaveasCSV  75   Path/File access error"))) << said.toStdString();
    setErrorLoggingOn(false);
    EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("BandMap_saveasCSV"));
}
