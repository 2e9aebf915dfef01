#pragma once

#include "platform/db/Database.h"

namespace qv {

// Opens the grid-square register VHF.MDB read-write (never creates it) in its
// present layout: Worked (Locator, Callsign, Date, Band, Mode, Prop, Confirmed,
// Field, eConfirmed) with indexes on Locator and Field, the table fields (the
// 324 Maidenhead fields AA to RR) and the view ALLFields. A register of an
// older layout (the square as Square or LOCATOR, columns in another order,
// eConfirmed or Field missing) is rewritten in place in one transaction that
// keeps every row; a failed rewrite leaves the file as it was and raises.
DatabasePtr openVhfRegister(const QString& path);

// The rewrite itself, on an open register; true when anything changed.
bool upgradeVhfRegister(Database& db);

} // namespace qv
