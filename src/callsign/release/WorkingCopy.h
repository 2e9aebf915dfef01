#pragma once

#include <QString>

namespace qv {

// createPrefixTPL: the prefix database manager's working copy, a fresh copy of
// the live Data/Prefix.MDB as Data/PrefixData.tpl (the name of a pending
// release, which the next start takes in). Returns the status text the window
// shows: "File Ready" on success, else what failed.
QString createPrefixTPL();

// The report of the merge runs: PrefixUpdateReport.txt in the program folder.
QString prefixUpdateReportPath();

} // namespace qv
