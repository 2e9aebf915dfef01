/*
 * Keeps an optional replacement time source in a function-local static. nowUtc uses it when set,
 * converted to UTC, and otherwise the system clock.
 */
#include "platform/Clock.h"

namespace qv {

namespace {
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

QDateTime Clock::nowUtc()
{
    return source() ? source()().toUTC() : QDateTime::currentDateTimeUtc();
}

QDateTime Clock::nowLocal()
{
    return nowUtc().toLocalTime();
}

void Clock::setSource(std::function<QDateTime()> utcNow)
{
    source() = std::move(utcNow);
}

} // namespace qv
