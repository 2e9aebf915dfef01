#pragma once

namespace qv {

class LogMdi;

// The log maintenance windows, opened from the frame's menus (modeless, in
// the frame). An open one comes to the front instead.
void openFindDuplicates(LogMdi& frame);
void openLogMaintenance(LogMdi& frame);
void openSearchAndReplace(LogMdi& frame);

} // namespace qv
