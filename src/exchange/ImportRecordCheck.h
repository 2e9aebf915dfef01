#pragma once

#include "logdb/QsoRule.h"

#include <QString>

namespace qv {

struct AdifRecord;
struct MappedQso;

// Why the import refuses a record for what the file holds, empty when the
// file gives a record to judge: a declared length ran into the next tag or
// past the record's end, or a value holds a NUL or another control character.
QString ImportRefusalReason(const AdifRecord& record);

// True when the record names a callsign and a QSO_DATE: the file holds QSOs
// ("Valid ADIF"), whatever the import then makes of them.
bool ImportNamesAQso(const AdifRecord& record);

// The QSO a mapped record would store, as the log's rule reads it: the call,
// band and mode of the row; the date, start and end time as the file gives
// them (a row keeps HHMM of an HHMMSS time); the file's texts for the words
// where the row would have no value.
QsoRuleInput ImportRuleInput(const AdifRecord& record, const MappedQso& q);

// Why a mapped record is not a whole QSO, in the rule's words; empty when it
// is. Such a record is refused, never stored half.
QString ImportIncompleteReason(const AdifRecord& record, const MappedQso& q);

} // namespace qv
