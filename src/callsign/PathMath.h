#pragma once

#include <cstdint>

namespace qv {

// Building blocks of the haversine calculators. Each calculator keeps its own
// constants (pi, Earth radius) on purpose: their results differ by a few km and
// every caller stays with the figures it has always shown.

// Pi as the haversine calculators use it.
inline constexpr double kPathPi = 3.14159265358979;

// A position on the globe: finite, latitude within ±90 and longitude within
// ±180. Anything else (NaN, infinity, a mistyped 95 N) has no path at all.
bool PositionOnGlobe(double latitude, double longitude);

double DegToRad(double degrees);
double RadToDeg(double radians);

// Quadrant-aware arctangent in radians, with the fixed half pi 1.570796326794895.
double Atan2(double y, double x);

// Great-circle distance in km on a 6371 km sphere (degrees in).
double HaversineKm(double latitude1, double longitude1, double latitude2, double longitude2);

// Initial bearing from point 1 to point 2, degrees 0 to below 360.
double InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2);

// Elevation of a single sporadic-E hop (110 km layer) for a distance in km;
// 0 outside 1000 to 3000 km.
std::int16_t EsElevation(double km);

// Nearest whole degree, folded into 0 to 359.
std::int16_t WrapBearing(double degrees);

// Whole-number conversions of the calculators. "Nearest" rounds halves to the
// even neighbour; a value that does not fit (or is not a number) raises the
// overflow error 6, as the program's integer conversions always have.
namespace pathround {
std::int32_t nearest32(double value);
std::int16_t nearest16(double value);
// The largest whole number not above the value, as a double.
double wholePart(double value);
} // namespace pathround

} // namespace qv
