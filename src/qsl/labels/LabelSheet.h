#pragma once

#include "qsl/labels/LabelQueue.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qv {

// Millimetres to twips on label sheets.
constexpr double TwipsPerMm = 56.7;
// A length taken to the nearest whole twip, halves to the even neighbour.
int wholeTwips(double twips);

// The sheet as its boxes give it, in millimetres.
struct SheetGeometry {
    double sheetHeight = 297, sheetWidth = 210;
    int down = 6, across = 2;
    double labelHeight = 45, labelWidth = 90, top = 5, left = 5;
};
// The boxes' texts read as numbers ("," or "."); none when the sheet height or
// width is below 1 or a box is not a number. Labels across/down may be 0.
std::optional<SheetGeometry> readSheetGeometry(const QString& sheetHeight, const QString& sheetWidth,
                                               const QString& down, const QString& across,
                                               const QString& labelHeight, const QString& labelWidth,
                                               const QString& top, const QString& left);

// The one-third preview of the sheet (SheetGrid), in twips: row 0 and column 0
// are the margins. A label's origin on paper is three times its cell's corner.
struct SheetLayout {
    int rows = 0, cols = 0;              // labels down and across
    int marginRow = 0, marginCol = 0;    // row 0 height, column 0 width
    int rowHeight = 0, colWidth = 0;     // each label row and column
    int gridWidth = 0, gridHeight = 0;
    QString caption;                     // "Sh H: 297mm  W: 210mm"
    // The label at (row, col), both from 1, on paper (twips from the corner).
    QPointF labelOrigin(int row, int col) const;
};
SheetLayout layOutSheet(const SheetGeometry& g);

// The preset sheet sizes of the sheet box, first "Select Sheet Size".
struct SheetPreset {
    const char* name;
    double height, width;
};
const std::array<SheetPreset, 2>& sheetPresets();

// How the queue goes onto labels.
enum class LabelMode { Single, Mixed, Multi };

// The preview's cells as AddtoGrid / AddtoGridMultiQSL fill them: the text of
// every cell (row-major, rows x cols, row and col from 1) and the caption.
struct SheetPreview {
    std::vector<QString> cells;   // index (row - 1) * cols + (col - 1)
    int labelsOnSheet = 0;
    QString caption;
    QString cell(int row, int col, int cols) const { return cells.at(size_t((row - 1) * cols + col - 1)); }
};
SheetPreview fillPreview(const QStringList& callsigns, const SheetLayout& layout, int startRow, int startCol,
                         LabelMode mode, int queueCount);

// The design for a frequency (selectlabel): the first of the six ranges that
// holds it, 1 when none does or a bound met first is not a number.
int selectLabel(double mhz, const std::array<QString, 6>& low, const std::array<QString, 6>& high);

// One label of a walk: where it goes, which design, which queued QSOs.
struct LabelPlacement {
    int row = 1, col = 1;
    int design = 1;              // 1 to 6 single, 7 listener, 8 multi
    QString listener;            // design 7: the listener's call
    std::vector<size_t> records; // queue rows on the label
};

struct WalkOptions {
    LabelMode mode = LabelMode::Single;
    int startRow = 1, startCol = 1;
    bool printing = true;        // false: the walk of "Update" (nothing printed)
    bool chooseByFrequency = true;
    bool fiveQsoPerLabel = false;
    std::array<QString, 6> low, high;
};

// One sheet from the start position: the labels and the queue rows they take,
// in label order. The printed list grows with the sheet (no fixed limit).
struct SheetWalk {
    std::vector<LabelPlacement> labels;
    std::vector<qint64> printed;   // rowids, as marking takes them
};
SheetWalk walkSheet(const LabelQueue& queue, const std::vector<MultiCall>& multi, const SheetLayout& layout,
                    const WalkOptions& o);

} // namespace qv
