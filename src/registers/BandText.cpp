#include "registers/BandText.h"

#include <charconv>
#include <cmath>

namespace qv {

QString singleBandText(double band)
{
    if (!std::isfinite(band))
        return QStringLiteral("0");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, float(band), std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(band, 'g', 7);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

} // namespace qv
