#pragma once

#include <QString>

namespace qv {

// The contest duplicate search: the QSONo of a logged QSO with this callsign
// whose number is at least firstQsoNo, 0 when there is none. With a band above 0
// only QSOs in that band's limits and in the mode count. The callsign and the
// mode are patterns ("?" and "*" stay wild cards); every value is bound. The
// log database is opened anew for the search and closed after it. Raises
// QvError when the database or the log table cannot be read.
double DupeSearchQSONo(const QString& databasePath, const QString& logTable, const QString& callsign,
                       double firstQsoNo, double bandMHz, const QString& mode);

} // namespace qv
