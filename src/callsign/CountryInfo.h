#pragma once

#include <QString>

namespace qv {

// The result of both country resolvers (the prefix database and the Club Log
// country file). Callers copy it by value; an empty record has empty texts,
// false flags and zero numbers.
struct CountryInfo {
    QString StartDate;        // validity of the matched country-file record
    QString EndDate;
    QString MatchedCall;      // call or prefix of the matched country-file record
    bool Found = false;
    QString Country;
    QString Continent;
    QString Status;           // "DXCC", "Deleted", "Invalid", ...
    QString CQZone;
    qint16 ZoneOverride = 0;  // CQ zone of a matching zone exception, 0 when none
    QString ITUZone;
    QString Remarks;
    QString StationRemark;    // "Portable Station", "Maritime Mobile Station", ...
    QString Capital;
    QString Map;
    QString Position;         // locator of the entity centre
    float LocalTimeOffset = 0; // minutes
    qint32 Code = 0;          // DXCC entity number
    QString Callsign;         // the callsign passed to the resolver
    bool Found2 = false;      // found and counted
    bool CodeDiffers = false; // the entity found is not the one the caller gave
    QString Prefix;           // the entity's prefix (country-file entity look-up)
    double Latitude = 0;      // north positive
    double Longitude = 0;     // east positive
    qint32 RecordNumber = 0;  // record number of the matched country-file record
    QString NodeKind;         // "exception", "zone_exception", "prefix" or "entity"
};

} // namespace qv
