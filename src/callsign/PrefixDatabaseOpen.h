#pragma once

namespace qv {

// Opens the prefix database into prefixState().PrefixRecordset and fills the
// prefix information window's counters. Waits (without processing events) up to
// waitMs for PrefixDatabaseReady first. A missing or unreadable database is moved
// aside and rebuilt from the template TPL/PFX.TPL once; it is never deleted.
void Initiateprefix(int waitMs = 10000);

} // namespace qv
