#pragma once

#include <QDate>
#include <QString>

namespace qv {

// The older pair behind the entry window's prefix panels. Stripprefix splits a
// callsign into the five search keys of prefixState() (and its StationTypeNote);
// SearchPrefix looks them up at a date and shows the record found through the
// display hooks (ShowContryData reads PrefixRecordset's current record).
void Stripprefix(const QString& callsign);
void SearchPrefix(const QString& candidate2, const QString& candidate3, const QString& candidate4,
                  const QString& candidateBase, const QString& candidateFull, const QDate& date);
// SearchPrefix with the five keys Stripprefix left.
void SearchPrefix(const QDate& date);

} // namespace qv
