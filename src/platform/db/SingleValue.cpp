#include "platform/db/SingleValue.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qv {

double singleValue(double value)
{
    const float single = float(value);
    if (!std::isfinite(single))
        return double(single);
    // to_chars gives the shortest text that reads back as the same float; read as
    // a double it is the decimal the operator typed, not the float's binary value.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, single);
    double stored = double(single);
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, stored);
    return stored;
}

double boundDouble(double value)
{
    return std::isfinite(value) && double(float(value)) == value ? singleValue(value) : value;
}

} // namespace qv
