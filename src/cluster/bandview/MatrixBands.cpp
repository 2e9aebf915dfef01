/*
 * Maps a kHz frequency onto the band view's fixed band table, and formats and reads row
 * frequencies.
 */
#include "cluster/bandview/MatrixBands.h"

#include "convert/DecimalText.h"

#include <cmath>

namespace qv {

MatrixBandInfo GetMatrixData(double kHz)
{
    struct Band {
        double low, high;
        qint32 start, end;
        double mhz;
    };
    // Each entry holds the accepted range, the drawn window and the band in MHz. On 10, 18, 24 and
    // 70 MHz the window starts above the range's low edge, so the bottom of those ranges gives
    // negative rows.
    static constexpr Band bands[] = {
        {1800, 2000, 1800, 2000, 1.8},           {3500, 4000, 3500, 4000, 3.5},
        {5000, 5500, 5000, 5500, 5},             {7000, 7300, 7000, 7300, 7},
        {10000, 10150, 10100, 10150, 10},        {14000, 14350, 14000, 14350, 14},
        {18000, 18168, 18068, 18168, 18},        {21000, 21450, 21000, 21450, 21},
        {24000, 24990, 24890, 24990, 24},        {28000, 29700, 28000, 29700, 28},
        {50000, 50500, 50000, 50500, 50},        {69000, 70500, 69950, 70500, 70},
        {144000, 144500, 144000, 144500, 144},   {432000, 432500, 432000, 432500, 432},
        {1296000, 1296500, 1296000, 1296500, 1296},
    };
    // The first matching range wins, with both edges inclusive.
    for (const Band& b : bands)
        if (b.low <= kHz && kHz <= b.high)
            return {b.start, b.end, b.mhz, qint32(std::nearbyint(kHz - b.start))};
    return {};
}

QString matrixKHzText(double kHz) { return QString::number(kHz, 'f', 1); }

std::optional<double> readMatrixKHz(const QString& text) { return ReadDecimal(text); }

} // namespace qv
