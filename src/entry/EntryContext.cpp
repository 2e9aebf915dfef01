#include "entry/EntryContext.h"

namespace qv {

namespace {
LogContext g_log;
}

LogContext& logContext() { return g_log; }
void resetLogContext() { g_log = LogContext(); }

} // namespace qv
