#pragma once

#include "callsign/CountryInfo.h"

#include <QString>

namespace qv {

// The search keys of one callsign for the Club Log country file.
struct PrefixCandidates {
    QString Callsign;       // the callsign, or "Invalid"
    QString Candidate1;     // 1 to 5: the first 1 to 5 characters of the normalised call
    QString Candidate2;
    QString Candidate3;
    QString Candidate4;
    QString Candidate5;
    QString Candidate6;     // 6 and 7 may hold a special key
    QString Candidate7;
    QString InvalidReason;
    QString Remarks;        // never filled
    QString StationRemark;

    QString candidate(int i) const; // 1..7
    void setCandidate(int i, const QString& value);
};

PrefixCandidates ParsePrefix(const QString& callsign);
// The callsign with its call-area digit replaced by the digit after its "/".
QString Swap(const QString& callsign);
// start <= date <= end, both ends included; an empty date or end means now, an
// empty start 1945-01-01. Texts "YYYY-MM-DD HH:MM:SS" (a "T" is read as a blank).
bool CheckRecord(const QString& date, const QString& start, const QString& end);

// The Club Log resolver over CountryFileDocument(). With byCode the entity of
// the given code is reported; a numeric callsign above 0 is taken as an entity
// number and sets byCode.
CountryInfo Func_PrefixXML(const QString& callsign, const QString& date, bool& byCode, int& code);
// The entity with that number, without any date test; Country "NOT FOUND" when none.
CountryInfo GetCountryfromCode(int code);

// Names in the country file are shown in proper case.
QString properCase(const QString& name);

} // namespace qv
