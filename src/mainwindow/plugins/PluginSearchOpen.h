#pragma once

namespace qv {

class LogMdi;

// "S&earch - Custom": the result window of the plug-in searches, which brings
// up the search window; both come to the front when open already.
void openPluginSearch(LogMdi& frame);

} // namespace qv
