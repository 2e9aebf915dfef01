#include "platform/TimeZoneBias.h"

#include "platform/Clock.h"

namespace qv {

std::optional<int> utcBiasMinutes(const QTimeZone& zone, const QDateTime& atUtc)
{
    if (!zone.isValid() || !atUtc.isValid())
        return std::nullopt;
    // offsetFromUtc is seconds east of UTC, daylight saving included.
    return -zone.offsetFromUtc(atUtc) / 60;
}

int systemUtcBiasMinutes()
{
    const QDateTime now = Clock::nowUtc();
    if (const auto bias = utcBiasMinutes(QTimeZone::systemTimeZone(), now))
        return *bias;
    return -now.toLocalTime().offsetFromUtc() / 60;
}

} // namespace qv
