#pragma once

#include <QString>

namespace qv {

// The start-up intake of a new prefix release. Call PrefixStartupIntake() from
// the start-up window before the main window loads: with a pending
// Data/PrefixData.tpl it runs PrefixUpdater3, otherwise it only sets
// PrefixDatabaseReady.
void PrefixStartupIntake();

// Takes a pending release in as the live Data/Prefix.MDB. The release replaces
// the live database only after it passed the check (read-only open, integrity
// check, both tables with every field), by one rename over the live file; when
// anything fails both files stay. A live database that cannot be read is moved
// aside and rebuilt from the template. PrefixDatabaseReady is set on success.
void PrefixUpdater3();

} // namespace qv
