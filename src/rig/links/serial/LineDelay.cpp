/*
 * Rounds cycles/100000 to whole milliseconds; zero, negative or NaN counts give 0.
 */
#include "rig/links/serial/LineDelay.h"

#include <algorithm>
#include <cmath>

namespace qv::rig {

int delayMs(double cycles)
{
    if (!(cycles > 0))
        return 0;
    return int(std::min(2000.0, std::round(cycles / 100000.0)));
}

} // namespace qv::rig
