#pragma once

#include "mainwindow/SettingsAccess.h"

#include <QString>
#include <QVariant>

#include <array>

namespace qv {

// The one column layout shared by the log grid and the search grid: which of the
// 16 log fields are shown, their widths in twips and the leftmost column. Column
// index = field ordinal of a log record (0 Callsign ... 15 QSONo).
struct GridLayout {
    static constexpr int ColumnCount = 16;

    std::array<bool, ColumnCount> GridColumnVisible{};
    std::array<double, ColumnCount> GridColumnWidth{};
    int GridLeftColumn = 0;
    // Columns the operator has sized by hand in this frame: the grids no
    // longer widen them to their values (not stored).
    std::array<bool, ColumnCount> sizedByOperator{};
    // The width in pixels a grid has widened a column to for the values it
    // shows: the other grid shows the column as wide, so that both read the
    // same (not stored; 0 where no grid has widened it).
    std::array<int, ColumnCount> fittedPixels{};

    GridLayout();

    // The program's one layout, read by both grids and the options dialog.
    static GridLayout& shared();

    // Reads [LOGPAGEVIEW] PageView<n> / PageColW<n>. Missing or empty keys give the
    // defaults: columns 0..13 shown, Code and QSONo hidden, default widths.
    void SetColumns(const SettingsAccess& settings);
    // Columns 0..14 shown, QSONo hidden with width 0, default widths, left column 0.
    void RestoreDefaults();
    // A new frame starts with no column sized by hand or widened: both belong
    // to the frame whose grids saw them, not to the process.
    void forgetSizing();
    // Stores the layout as WriteUserSettings does ("-1"/"0" and whole twips).
    void store(const SettingsAccess& settings) const;

    // True when the Callsign column came out hidden or narrower than 30 twips,
    // which makes the start-up restore the default layout.
    bool callsignColumnLost() const;
};

// Field name of a log-grid column; "" for any other index.
QString GetHeader(int index);
// Default width in twips of log-grid column n (0 outside 0..15).
int defaultColumnWidth(int n);

enum class CellAlign { Default, Left, Centre, Right };
// Alignment of log-grid column n.
CellAlign pageGridAlignment(int n);
// Alignment of a search-grid column by its caption (case-blind); Default for
// captions the grid leaves as they are.
CellAlign searchGridAlignment(const QString& caption);

// Number formats of the two grids.
struct GridFormats {
    QString frequencyFormat;   // [LOGOPTIONS] QRGFormat, such as "#.000"
    QString logDateFormat;     // [LOGOPTIONS] UserDateFormat; empty = system short date
    bool allowKHz = false;     // "Allow &KHz" check mark
    bool bold = false;         // [LOGOPTIONS] enableFontBOLD
};
// The number format of a column by its field name (case-blind): the date format
// for Date, the frequency format for Band while "Allow &KHz" is checked, else "".
QString columnNumberFormat(const QString& field, const GridFormats& formats);

} // namespace qv

namespace qv {

// The text a grid cell shows for a value under a column's number format: a
// frequency format such as "#.000" fixes the decimals (always a point); a date
// format ("dd/mm/yyyy", "yyyy-mm-dd", ...) formats an ISO date; an empty date
// format gives the system's short date; other values show as they are.
QString formatGridCell(const QVariant& value, const QString& field, const QString& numberFormat);

} // namespace qv
