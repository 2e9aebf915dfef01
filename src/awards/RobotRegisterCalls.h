#pragma once

namespace qv {

// Gives the Log Check Robot the award updates of this subsystem.
void installRobotRegisterCalls();

} // namespace qv
