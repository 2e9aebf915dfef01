#pragma once

#include <QString>

#include <array>

class QAbstractItemModel;

namespace qv {

// Widths in twips of the log grid's 16 columns, in log-record field order
// (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks,
// User, QSLIn, QSLOut, Prop, Code, QSONo).
using GridColumnWidths = std::array<double, 16>;

// Row height in twips for a font size text ("8" .. "16"); 240 for any other.
int FontSizeToRowHeight(const QString& fontSize);

// Width in twips of an award or check grid column by its field name (ignoring
// case); 0 hides the column (Map, Field). A failure is logged as "Func_ColumnWidth".
double ColumnWidth(const QString& fieldName);

// Fills widths with the log grid's default column widths and returns the width
// of column n; a column outside 0..15 gives 0 and an error-log line
// "Func_DefaultColWidth" while error logging is on.
int DefaultColWidth(int column, GridColumnWidths& widths);

// Alignment codes of grid columns.
enum ColumnAlignmentCode : int { AlignLeftCode = 0, AlignRightCode = 1, AlignCentreCode = 2 };
// Confirmed, eConfirmed and Mode centred; Band and Code right; others left.
int ColumnAlignment(const QString& fieldName);
// "Yes/No" for Confirmed and eConfirmed, else empty.
QString ColumnFormat(const QString& fieldName);

// Text export of a band-display grid: Output/<title>.txt (Windows-1252), every
// row from the header row on, every cell as "text"; and each row ending CR LF.
// The header row is the model's horizontal header. Returns "DONE!  Exported: "
// and the number of rows written (header included), or on failure "SaveasCSV  ",
// the error number, three blanks and the description (logged as
// "BandMap_saveasCSV" while error logging is on). A "/" or "\" in the title
// becomes "_", so no export leaves the Output folder.
QString SaveasCSV(const QAbstractItemModel& grid, const QString& title);

} // namespace qv
