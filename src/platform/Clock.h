#pragma once

#include <QDateTime>

#include <functional>

namespace qv {

// The program's one clock: logic that depends on the time reads it here, so that
// tests can set it.
class Clock {
public:
    static QDateTime nowUtc();
    static QDateTime nowLocal();
    // Tests: a fixed or moving time; an empty function restores the system clock.
    static void setSource(std::function<QDateTime()> utcNow);
};

} // namespace qv
