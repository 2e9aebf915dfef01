#pragma once

#include "callsign/CountryInfo.h"

#include <QDateTime>
#include <QString>

namespace qv {

class PrefixTable;

// The prefix-database resolver: the entity of a callsign at a QSO date, or with
// byCode and a code of 1 or more the entity's main record whatever the callsign.
// remarks (the QSO's Remarks) may hold a "waz=" CQ-zone override. Works on
// prefixState().PrefixRecordset and leaves its current record on the record found.
CountryInfo Func_Prefix(const QString& callsign, const QDateTime& qsoDate, int code, bool byCode,
                        const QString& remarks);
// The same on a given recordset (tests, tools).
CountryInfo Func_Prefix(PrefixTable* recordset, const QString& callsign, const QDateTime& qsoDate,
                        int code, bool byCode, const QString& remarks);

// Width of the log's Callsign column: no longer callsign can be logged.
inline constexpr int kLogCallsignWidth = 15;
// An upper-case text the resolvers take as a callsign: only A-Z, 0-9 and "/",
// at most kLogCallsignWidth characters (an empty text passes).
bool isCallsignText(const QString& call);

// The CQ zone written as "waz=" and two digits in a Remarks text; 0 when none.
qint16 GetWAZFromRemarks(const QString& remarks);

} // namespace qv
