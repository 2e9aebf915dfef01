#pragma once

#include "callsign/PrefixTable.h"

#include <memory>

namespace qv {

// Opens the prefix database into prefixState().PrefixRecordset and fills the
// prefix information window's counters. Waits (without processing events) up to
// waitMs for PrefixDatabaseReady first. A missing or unreadable database is moved
// aside and rebuilt from the template TPL/PFX.TPL once; it is never deleted.
// The file is read and its table sorted on a thread of its own; the table is
// put in place once done (a queued call on the window thread), or by the first
// look-up before that, which waits for it.
void Initiateprefix(int waitMs = 10000);

// Puts a read still under way in place now, waiting for it (and repairs the
// file as above when it failed). Nothing to do once it is in place.
void finishPrefixOpening();

// A read started by Initiateprefix that has not finished yet (a look-up now
// would wait for it). Once it is done the window thread puts it in place and
// then calls prefixState().display.tableInPlace.
bool prefixReadUnderWay();

// The prefix database in memory for a look-up: waits for an opening under way.
// Null while no database could be opened.
std::shared_ptr<PrefixTable> prefixTable();

} // namespace qv
