#pragma once

#include <QString>

namespace qv {

// Position (1-based) of the first digit at position 2 or later, 0 when none.
int prefixFirstDigitFrom2(const QString& s);

// "W1ZZ/4" -> "W4ZZ": a trailing "/" and digit replaces the call-area digit (the
// second one of two adjacent digits), or is appended when the call has none.
QString prefixApplyCallArea(const QString& call);

// How the prefix-database resolver reads one callsign (upper case, three or more
// characters): the suffixes it strips, the remarks they give, the call it then
// searches and the special key of a "CALL/AREA" form.
struct PrefixNormalised {
    QString call;            // the normalised callsign N
    QString key;             // the whole special key K ("W1/KH6"), when formed
    bool keyFormed = false;
    bool stop = false;       // maritime or aeronautical mobile: nothing is searched
    QString stationRemark;
    QString stationTypeNote;
};

PrefixNormalised normalisePrefixCall(const QString& callsign);

} // namespace qv
