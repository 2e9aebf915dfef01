#pragma once

#include <QString>

namespace qv {

struct AdifRecord;

// Why the import refuses a record instead of making a log row of it, empty when
// it is taken. A record is refused when a declared length ran into the next tag
// or past the record's end, when it has no callsign or no valid QSO_DATE
// (YYYYMMDD), or when a value holds a NUL or another control character.
QString ImportRefusalReason(const AdifRecord& record);

} // namespace qv
