/*
 * Turns a spot frequency into three things a cluster window needs: band limits for listing stored
 * spots, a position in a band view with one grid row per kHz, and a rig mode. Each comes from a
 * scan of a constant table in ascending frequency order, where the first row whose closed range
 * holds the value wins. Only the band view keeps state. BandViewState is a program-wide singleton
 * whose RowsAbove, LastRow and SegmentStart persist between position() calls, so a call with
 * rowsAbove 0 reuses the last window size.
 */
#include "convert/SpotFrequency.h"

#include "convert/DecimalText.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

// Band edges in kHz, as numbers for the range test and as text for the result.
struct ClusterRow {
    double from;
    double to;
    const char* low;
    const char* high;
};

// The ranges do not overlap, and a frequency between bands, such as 2500 kHz, finds no row.
constexpr ClusterRow kClusterBands[] = {
    {1800, 2000, "1800", "2000"},
    {3500, 4500, "3500", "4500"},
    {5000, 6000, "5000", "6000"},
    {7000, 7500, "7000", "7500"},
    {10000, 10500, "10000", "10500"},
    {14000, 14500, "14000", "14500"},
    {18000, 19000, "18000", "19000"},
    {21000, 21500, "21000", "21500"},
    {24000, 25000, "24000", "25000"},
    {28000, 30000, "28000", "30000"},
    {50000, 60000, "50000", "60000"},
    {70000, 75000, "70000", "75000"},
    {140000, 150000, "140000", "150000"},
    {220000, 240000, "220000", "240000"},
    {430000, 450000, "430000", "450000"},
    {1290000, 1300000, "1290000", "1300000"},
};

// How a band's scroll limit sets the top row: none, "last row minus the rows
// kept above", or the last row itself.
enum class Scroll { None, LastMinusAbove, LastRow };

// One band of the view. topBase is subtracted from kHz to get the top row, segmentStart is the kHz
// above bandMHz*1000 where the cursor row 0 lies, and lastRow caps both rows.
struct MatrixRow {
    double from;
    double to;
    double bandMHz;
    double topBase;
    qint32 segmentStart;
    qint32 lastRow;
    Scroll scroll;
    double scrollLimit; // kHz beyond which the scroll top applies
    bool limitInclusive; // "14350 and above" rather than "above 7300"
};

// Paired only with Scroll::None rows, whose limit is computed but never used.
constexpr double kNoLimit = 0;

// Example: 14200 kHz gives top 200-RowsAbove and cursor 200. 14400 kHz reaches the inclusive
// limit, so top becomes lastRow 350, and cursor 400 is capped to 350.
constexpr MatrixRow kMatrixBands[] = {
    {1800, 2000, 1.8, 1800, 0, 200, Scroll::None, kNoLimit, false},
    {3500, 4000, 3.5, 3500, 0, 500, Scroll::None, kNoLimit, false},
    {5000, 5500, 5, 5000, 0, 500, Scroll::None, kNoLimit, false},
    {7000, 7500, 7, 7000, 0, 300, Scroll::LastMinusAbove, 7300, false},
    {10100, 10500, 10, 10100, 100, 50, Scroll::LastMinusAbove, 10150, false},
    {14000, 14500, 14, 14000, 0, 350, Scroll::LastRow, 14350, true},
    {18068, 18200, 18, 18070, 68, 168, Scroll::LastMinusAbove, 18168, false},
    {21000, 21500, 21, 21000, 0, 450, Scroll::LastRow, 21450, false},
    {24890, 25000, 24, 24890, 890, 990, Scroll::LastMinusAbove, 24990, false},
    {28000, 30000, 28, 28000, 0, 1700, Scroll::LastMinusAbove, 29700, false},
    {50000, 52000, 50, 50000, 0, 2000, Scroll::None, kNoLimit, false},
    {69950, 72000, 70, 69950, 950, 1550, Scroll::None, kNoLimit, false},
    {144000, 146000, 144, 144000, 0, 2000, Scroll::None, kNoLimit, false},
    {432000, 433000, 432, 432000, 0, 1000, Scroll::None, kNoLimit, false},
    {1296000, 1297000, 1296, 1296000, 0, 1000, Scroll::None, kNoLimit, false},
};

// 70 MHz: from 70500 kHz on the view stands still at row 550.
constexpr double k4mFixedFrom = 70500;
constexpr qint32 k4mFixedRow = 550;
// Subtracted from kHz for both the top and the cursor below 70500 kHz.
constexpr double k4mRowBase = 69950;

// A mode range in MHz, both ends included.
struct ModeRow {
    double from;
    double to;
    const char* mode;
};

// Gaps between rows, such as 1.8345 MHz, match no row and keep the default USB. 432.15 lies in two
// rows, and the first, CW, wins.
constexpr ModeRow kRigModes[] = {
    {1.8, 1.834, "CW"},
    {1.835, 2, "LSB"},
    {3.5, 3.6, "CW"},
    {3.601, 4.5, "LSB"},
    {5.3, 5.5, "USB"},
    {7, 7.044, "CW"},
    {7.045, 7.5, "LSB"},
    {10, 10.139, "CW"},
    {10.14, 10.2, "LSB"},
    {14, 14.06, "CW"},
    {14.061, 14.11, "RTTY"},
    {14.111, 14.35, "USB"},
    {18, 18.11, "CW"},
    {18.111, 19, "USB"},
    {21, 21.05, "CW"},
    {21.061, 21.1, "RTTY"},
    {21.101, 21.5, "USB"},
    {24.8, 24.93, "CW"},
    {24.931, 25, "USB"},
    {28, 28.15, "CW"},
    {28.151, 29.299, "USB"},
    {29.3, 29.7, "FM"},
    {50, 50.109, "CW"},
    {50.11, 60, "USB"},
    {69, 75, "USB"},
    {140, 144.15, "CW"},
    {144.151, 144.5, "USB"},
    {144.501, 150, "FM"},
    {220, 240, "USB"},
    {432, 432.15, "CW"},
    {432.15, 432.5, "USB"},
    {432.501, 450, "FM"},
};

// Words in a spot comment that set the mode; tried in order, the last found wins.
constexpr struct {
    // A substring test without regard to case: "PSK31" also contains "PSK". A comment holding both
    // "RTTY" and "FT8" ends as USB, because the FT8 rows come later.
    const char* word;
    const char* mode;
} kCommentModes[] = {
    {"FSK", "RTTY"}, {"PSK", "RTTY"}, {"RTTY", "RTTY"}, {"PSK31", "RTTY"}, {"FT-8", "USB"}, {"FT8", "USB"},
};

// A row number from a kHz difference: nearest whole number, kept within 32 bits.
qint32 toRow(double v)
{
    // If r is NaN it fails the first test and gives the qint32 minimum; values at or beyond either
    // bound give that bound.
    const double r = RoundHalfEven(v);
    if (!(r > std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (!(r < std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(r);
}

} // namespace

// Closed ranges, first match wins. Everything above 1300000 kHz is one wide range, and anything
// else, including 0 and negative values, gives two empty texts.
ClusterBandLimits GetClusterBandRange(double kHz)
{
    for (const ClusterRow& r : kClusterBands) {
        if (kHz >= r.from && kHz <= r.to)
            return {QString::fromLatin1(r.low), QString::fromLatin1(r.high)};
    }
    if (kHz > 1300000)
        return {QStringLiteral("1301000"), QStringLiteral("50000000")};
    return {};
}

BandViewState& BandViewState::instance()
{
    static BandViewState state;
    return state;
}

MatrixPosition BandViewState::position(double kHz, qint32 rowsAbove)
{
    // Only a positive count replaces the kept one; 0 or a negative value reuses RowsAbove from an
    // earlier call.
    if (rowsAbove > 0)
        RowsAbove = rowsAbove;
    MatrixPosition pos;
    // Returns before any band lookup, with every field 0, including CursorRow, unlike an unknown
    // frequency.
    if (kHz == 0)
        return pos;

    const MatrixRow* band = nullptr;
    for (const MatrixRow& r : kMatrixBands) {
        if (kHz >= r.from && kHz <= r.to) {
            band = &r;
            break;
        }
    }
    // Outside every band: CursorRow is -1, BandMHz and TopRow stay 0, and LastRow and SegmentStart
    // keep the previous band's values.
    if (!band) {
        pos.CursorRow = -1;
        return pos;
    }
    // Stored on the members before the arithmetic below, which reads LastRow and SegmentStart back
    // from them.
    SegmentStart = band->segmentStart;
    LastRow = band->lastRow;
    pos.BandMHz = band->bandMHz;

    double top = 0;
    double cursor = 0;
    // 70 MHz has its own arithmetic. Example: 70200.7 kHz with RowsAbove 10 gives top =
    // round(240.7) = 241 and cursor = floor(250.7) = 250; this cursor is not capped to LastRow.
    if (band->bandMHz == 70) {
        if (kHz >= k4mFixedFrom) {
            top = k4mFixedRow;
            cursor = k4mFixedRow;
        } else {
            top = RoundHalfEven(kHz - k4mRowBase - RowsAbove);
            cursor = std::floor(kHz - k4mRowBase);
        }
    } else {
        top = RoundHalfEven(kHz - band->topBase - RowsAbove);
        // Inclusive only for the 14 MHz row.
        const bool beyond = band->limitInclusive ? kHz >= band->scrollLimit : kHz > band->scrollLimit;
        if (band->scroll != Scroll::None && beyond)
            top = band->scroll == Scroll::LastRow ? band->lastRow : double(band->lastRow) - RowsAbove;
        cursor = RoundHalfEven(kHz - (band->bandMHz * 1000 + SegmentStart));
        if (cursor > LastRow)
            cursor = LastRow;
    }
    // The top never passes LastRow. A value below 1, such as -15 for 7005 kHz with RowsAbove 20,
    // becomes 0.
    if (top > LastRow)
        top = LastRow;
    if (top < 1)
        top = 0;
    pos.TopRow = toRow(top);
    pos.CursorRow = toRow(cursor);
    return pos;
}

// Runs position() on the singleton, so it updates the shared state.
MatrixPosition GetMatrixPosition(double kHz, qint32 rowsAbove)
{
    return BandViewState::instance().position(kHz, rowsAbove);
}

QString GetRigModeForFreq(double mhz, const QString& comment)
{
    // Default used when no row holds the frequency.
    QString mode = QStringLiteral("USB");
    for (const ModeRow& r : kRigModes) {
        if (mhz >= r.from && mhz <= r.to) {
            mode = QString::fromLatin1(r.mode);
            break;
        }
    }
    // Every word is tried without a break, so later rows override earlier ones.
    for (const auto& c : kCommentModes) {
        if (comment.contains(QLatin1String(c.word), Qt::CaseInsensitive))
            mode = QString::fromLatin1(c.mode);
    }
    return mode;
}

} // namespace qv
