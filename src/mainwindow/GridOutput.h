#pragma once

#include <QString>

#include <memory>

class QTableView;
class QWidget;

namespace qv {

// Printing, text export and row copy of any grid. They know nothing of the
// grid's data beyond its columns, its current row and its "Tag" property (the
// number of rows, as text, which the calling window stores before printing or
// exporting). Only columns that are shown and at least 150 twips wide are
// printed or exported; the walks start at the grid's current row.

// The current row on the clipboard: every non-empty cell followed by a TAB,
// hidden columns included, then CR LF. "PageGrid" and "SearchGrid" leave their
// last column (QSONo) out.
void CopyGridRow(QTableView* grid);

// Asks ("EXPORTING TEXT"), then writes <program folder>/Output/<title>.TXT:
// each row a line of "cell", fields (quotes inside doubled), Windows-1252, CR
// LF, no heading line. The title is reduced to a safe file name that stays in
// Output. Tells "DONE!  Exported: " with the number of rows written and
// returns it; "NOTHING TO EXPORT" when the Tag is below 1; -1 when the
// operator declined, or when the file could not be written: then the operator
// reads "EXPORT FAILED: " and the reason (logged "Sub_PrintToFile" as well).
int PrintToFile(QTableView* grid, QString& title);

// One print job: on the default printer, or, where no printer is installed,
// into <program folder>/Output/<document>.pdf (the operator is told the file).
class GridPrint {
public:
    explicit GridPrint(const QString& documentName);
    ~GridPrint();
    GridPrint(const GridPrint&) = delete;
    GridPrint& operator=(const GridPrint&) = delete;

    // Opens the job; with printerDialog the operator chooses the printer first
    // (only where a printer exists). False when cancelled or failed.
    bool begin(QWidget* owner, bool printerDialog);
    bool toPdf() const;
    QString pdfPath() const;

    // The page heading: title + "  " + today's long date (the caller's variable
    // takes the extension), centred, then the field names of the printable
    // columns. Errors are logged ("Sub_PrintHeader") and passed over.
    void PrintHeader(QTableView* grid, QString& title);
    // The rows from the current row on, until the row number reaches the Tag or
    // no row is left, with "Page n" under each page; ends the document. A digit
    // 0 of a Callsign column prints as "Ø" while [QSLLABELS] ConvertZero is on.
    void PrintGrid(QTableView* grid);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The grid's Tag (its row count) as a number; 0 when it holds none.
int gridTag(const QTableView* grid);
void setGridTag(QTableView* grid, int rows);

} // namespace qv
