#pragma once

namespace qv {

// Waits the seconds while the program stays responsive: every queued event (of
// any window, timers, serial ports and sockets) may run meanwhile, so a caller
// must not assume its window is unchanged afterwards. 0 waits half a second and
// leaves 0.5 in the caller's variable. The wait is measured on a monotonic clock,
// so it neither ends early at midnight nor hangs when the clock is set back.
void WaitSeconds(double& seconds);

} // namespace qv
