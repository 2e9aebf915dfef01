#pragma once

#include <QString>

#include <memory>

class QTableView;

namespace qv {

// Printing and text export of the summary grids (the DXCC band chart, the
// grid locator summary). The grid's heading row is its model's horizontal
// header; its other rows are the model's rows; its Tag (setGridTag) is the
// number of rows counted with the heading row, set by the caller first.
//
// One printout is one job: PrintFlexHeader starts it with the title and the
// heading row, PrintFlexGrid prints the rows with page breaks and "Page n"
// and ends it. Each cell stands at its column's left edge as on the screen,
// a column widened on paper where its text needs it, so no two texts meet.
// Where no printer is installed the job goes to <program folder>/Output/
// <document>.pdf and the operator is told.
class FlexGridPrint {
public:
    explicit FlexGridPrint(const QString& document);
    ~FlexGridPrint();
    FlexGridPrint(const FlexGridPrint&) = delete;
    FlexGridPrint& operator=(const FlexGridPrint&) = delete;

    void PrintFlexHeader(const QTableView* grid, const QString& title);
    void PrintFlexGrid(const QTableView* grid);
    QString pdfPath() const;
    // False when the printer could not be started (told to the operator).
    bool ok() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Asks ("EXPORTING TEXT", Yes/No), then writes every row of the grid from its
// heading row on to <program folder>/Output/<name>.TXT: each cell as a quoted
// text followed by ",", lines ending CR LF, Windows-1252. The name keeps its
// blanks; path characters become "-" (outputNamePart), so the file stays in Output.
// Tells "NOTHING TO EXPORT" for a Tag below 1.
// Returns the rows written, or -1.
int PrintFlextoFile(const QTableView* grid, const QString& name);

} // namespace qv
