#pragma once

#include <QString>

namespace qv {

// A QSO's US state and county as its remarks name them, checked against the
// log's USA.MDB. Two notations are read: "STATE NY,Kings" and the older
// "Kings CTY NY", which is rewritten into the first (convertedRemarks).
struct USCountyInfo {
    QString examinedText;
    QString convertedRemarks;
    QString stateCode;
    QString stateName;
    QString countyName;
    QString adifCounty; // "NY,Kings"
    bool countyWorked = false;
    bool countyConfirmed = false;
    bool countyFound = false;
    bool stateFound = false;
    bool stateWorked = false;
    bool stateConfirmed = false;
    bool stateEConfirmed = false;
};

// The single entry point: nothing for remarks of 2 characters or fewer, a
// callsign that is not A, K, N, V or W, or a log without USA.MDB.
USCountyInfo ParseCounty(const QString& callsign, const QString& remarks, double band, const QString& mode);
// The "STATE" notation.
USCountyInfo CheckCounty(const QString& remarks, double band, const QString& mode);
// The "CTY" notation and its rewrite.
USCountyInfo ConvertCounty(const QString& remarks);

// The state and county of the "CTY" notation for the QSL card records; set in
// RemarksState() and RemarksCounty() (county in upper case).
void USCheck(const QString& remarks, bool withCounty);
QString& RemarksState();
QString& RemarksCounty();
// The county as the list spells it, or empty.
QString CheckValidUSCounty(const QString& county, const QString& state);

} // namespace qv
