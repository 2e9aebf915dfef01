#pragma once

#include <QString>

namespace qv {

struct AdifRecord;
struct MappedQso;

// Why the import refuses a record instead of making a log row of it, empty when
// it is taken. A record is refused when a declared length ran into the next tag
// or past the record's end, when it has no callsign or no valid QSO_DATE
// (YYYYMMDD), or when a value holds a NUL or another control character.
QString ImportRefusalReason(const AdifRecord& record);

// Why a mapped record would make a row without its start time, band or mode,
// empty when the row is whole. Such a record is refused as well: a log row
// without them is of no use to the operator and the awards cannot count it.
QString ImportIncompleteReason(const AdifRecord& record, const MappedQso& q);

} // namespace qv
