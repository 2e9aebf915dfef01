/*
 * Hands out the installed award calls, or a static do-nothing base while none is installed.
 */
#include "entry/robot/RobotAwardCalls.h"

namespace qv {

namespace {
RobotAwardCalls* installed = nullptr;
}

RobotAwardCalls& robotAwardCalls()
{
    static RobotAwardCalls none;
    return installed ? *installed : none;
}

void installRobotAwardCalls(RobotAwardCalls* calls)
{
    installed = calls;
}

} // namespace qv
