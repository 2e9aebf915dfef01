#pragma once

#include <QString>

#include <cstdint>

namespace qv {

// The result of the locator and path calculators. Each calculator fills only
// its own fields; the rest keep these defaults. Callers copy it by value.
struct PathInfo {
    bool Valid = false;          // the locator was valid and the path computed
    QString Locator6;            // 6-character DX locator (empty when 4 were given)
    QString Square;              // 4-character DX square
    QString Locator;             // the locator used, or the home locator
    QString DXLocator;           // the DX locator computed from a position
    double DXLatitude = 0;       // degrees north
    double DXLongitude = 0;      // degrees east
    double HomeLatitude = 0;     // degrees
    double HomeLongitude = 0;    // degrees
    std::int16_t Bearing = 0;    // short path, whole degrees 0 to 359
    std::int32_t Miles = 0;
    std::int32_t Km = 0;
    std::int32_t LongPathKm = 0;
    std::int32_t LongPathMiles = 0;
    std::int16_t LongPathBearing = 0;
    std::int16_t EsElevation = 0; // one sporadic-E hop, degrees ("none" differs per calculator)
    QString ErrorText;           // "Invalid Maidenhead locator" when the locator was refused
};

} // namespace qv
