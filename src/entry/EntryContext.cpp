#include "entry/EntryContext.h"

#include <utility>

namespace qv {

namespace {
LogContext g_log;
std::function<void()> g_ownStationWork;
}

LogContext& logContext() { return g_log; }
void resetLogContext() { g_log = LogContext(); }

void setOwnStationPending(std::function<void()> work) { g_ownStationWork = std::move(work); }

void settleOwnStation()
{
    // Taken first: the work itself may ask for the continent.
    if (auto work = std::exchange(g_ownStationWork, nullptr))
        work();
}

QString ownContinent()
{
    settleOwnStation();
    return g_log.OwnContinent;
}

} // namespace qv
