#pragma once

#include "callsign/PathInfo.h"

#include <QString>

namespace qv {

// The haversine calculators. Each has its own constants and rounding and each
// caller keeps to its own (see PathCosine.h for the cosine ones).

// Path from a home position to a 4- or 6-character locator (trimmed, any case;
// a 4-character one stands for its LL subsquare). A refused locator gives
// Valid false, zero distances, EsElevation -1 and ErrorText
// "Invalid Maidenhead locator". Long-path fields are always filled; EsElevation
// is -1 unless the distance is between 1000 and 3000 km.
PathInfo GetPathFromLocator(const QString& locator, double homeLatitude, double homeLongitude);

// Path between two positions on a 6371.0088 km sphere, with both locators
// (home into Locator, DX into DXLocator, subsquare in lower case). Valid stays
// false; EsElevation is 0 outside 1000 to 3000 km.
PathInfo GetPathAndLocators(double homeLatitude, double homeLongitude, double dxLatitude,
                            double dxLongitude);

// Distance and bearings only (Bearing, Miles, Km, LongPathBearing) between two
// positions.
PathInfo GetPathFromLatLong(double latitude1, double longitude1, double latitude2,
                            double longitude2);

} // namespace qv
