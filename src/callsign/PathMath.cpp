/*
 * Rounding and spherical helpers for the haversine path calculators: degree and radian conversion
 * with the shared kPathPi, a quadrant-aware arctangent, great-circle distance and initial bearing
 * on a 6371 km sphere, a sporadic-E hop elevation and bearing folding. HaversineKm and
 * InitialBearing both go through DegToRad and Atan2, so they share one value of pi. EsElevation
 * and WrapBearing round through pathround, which raises error 6 instead of wrapping a value that
 * an integer cannot hold.
 */
#include "callsign/PathMath.h"

#include "settings/ErrorTrap.h"

#include <cmath>
#include <limits>

namespace qv {

namespace pathround {

namespace {
template <typename Int>
Int nearestChecked(double value)
{
    // With the default mode, 2.5 gives 2 and 3.5 gives 4. The range test is made on the rounded
    // value: 32767.4 passes nearest16, while 32767.6 rounds to 32768 and raises the overflow. A
    // NaN fails isfinite.
    const double r = std::nearbyint(value); // default rounding: halves to even
    if (!std::isfinite(r) || r < double(std::numeric_limits<Int>::min())
        || r > double(std::numeric_limits<Int>::max()))
        throw QvError(6, QStringLiteral("Overflow"));
    return static_cast<Int>(r);
}
} // namespace

std::int32_t nearest32(double value) { return nearestChecked<std::int32_t>(value); }
std::int16_t nearest16(double value) { return nearestChecked<std::int16_t>(value); }
double wholePart(double value) { return std::floor(value); }

} // namespace pathround

bool PositionOnGlobe(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0
        && std::abs(longitude) <= 180.0;
}

double DegToRad(double degrees) { return degrees * kPathPi / 180.0; }
double RadToDeg(double radians) { return radians * 180.0 / kPathPi; }

// Unlike std::atan2, (0, 0) gives exactly 0 and the vertical axis gives the fixed half pi; for x <
// 0, atan(y/x) is shifted by kPathPi, so y = 0, x = -1 gives +kPathPi.
double Atan2(double y, double x)
{
    if (x > 0)
        return std::atan(y / x);
    if (x < 0)
        return y >= 0 ? std::atan(y / x) + kPathPi : std::atan(y / x) - kPathPi;
    if (y > 0)
        return 1.570796326794895;
    if (y < 0)
        return -1.570796326794895;
    return 0;
}

namespace {
// Rounding can push the haversine term a hair past 1 between antipodes; the
// square roots below need it inside 0 to 1.
double clampUnit(double h)
{
    if (h < 0)
        return 0;
    if (h > 1)
        return 1;
    return h;
}
} // namespace

double HaversineKm(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double p1 = DegToRad(latitude1), p2 = DegToRad(latitude2);
    const double dLat = p2 - p1;
    const double dLon = DegToRad(longitude2) - DegToRad(longitude1);
    const double s1 = std::sin(dLat / 2), s2 = std::sin(dLon / 2);
    const double h = clampUnit(s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2);
    // h is the haversine of the central angle; 2·Atan2(√h, √(1−h)) turns it into radians, and
    // multiplying by 6371 gives km.
    return 2 * Atan2(std::sqrt(h), std::sqrt(1 - h)) * 6371;
}

double InitialBearing(double latitude1, double longitude1, double latitude2, double longitude2)
{
    const double p1 = DegToRad(latitude1), p2 = DegToRad(latitude2);
    const double dLon = DegToRad(longitude2) - DegToRad(longitude1);
    const double y = std::sin(dLon) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon);
    double b = RadToDeg(Atan2(y, x));
    // Atan2 returns −pi to pi, so due west (−90) becomes 270.
    if (b < 0)
        b += 360;
    return b;
}

std::int16_t EsElevation(double km)
{
    // The test is written negated so that a NaN distance also returns 0.
    if (!(km >= 1000 && km <= 3000))
        return 0;
    // Half the central angle in radians: 2000 km gives about 0.157.
    const double theta = km / 6371 / 2;
    // Adding 0.5 before rounding to nearest pushes results up: 10.2 becomes 10.7 and gives 11, but
    // exactly 10.0 becomes 10.5 and rounds to the even 10, while 11.0 becomes 11.5 and gives 12.
    return pathround::nearest16(
        RadToDeg(std::atan((std::cos(theta) - 0.983027310600216) / std::sin(theta))) + 0.5);
}

std::int16_t WrapBearing(double degrees)
{
    const std::int32_t n = pathround::nearest32(degrees);
    // In C++, % keeps the sign of n, so 360 is added and % is taken again: −10 becomes 350, and
    // 359.6 rounds to 360 and folds to 0.
    return static_cast<std::int16_t>(((n % 360) + 360) % 360);
}

} // namespace qv
