#pragma once

namespace qv {

class LogMdi;

// Opens cluster window 1 or 2 in the frame (or brings it to the front) and the
// telnet window that feeds it.
void showClusterWindow(LogMdi& frame, int which);

} // namespace qv
