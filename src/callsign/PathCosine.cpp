/*
 * Computes paths with the spherical law of cosines, taking pi as 3.141592654 and the radius as
 * 6371 km throughout. QRAData takes a DX locator and a home locator; QRADataXML takes a DX
 * position and the station's locator. Both find home through CosineHomePosition, which falls back
 * to the station position when the home text is no locator, then call CosinePath inside an
 * ErrorTrap. CosineLocatorPosition and CosinePath throw QvError on bad input, and those traps mark
 * the result invalid.
 */
#include "callsign/PathCosine.h"

#include "callsign/Locator.h"
#include "callsign/PathMath.h"
#include "settings/ErrorTrap.h"

#include <algorithm>
#include <cmath>

namespace qv {

using pathround::nearest32;
using pathround::wholePart;

namespace {
constexpr double kToRadians = 0.017453292522222223; // pi taken as 3.141592654
constexpr double kToDegrees = 57.29577950560105;
constexpr double kPi = 3.141592654;
constexpr double kTwoPi = 6.283185308;
constexpr double kHalfPi = 1.570796327;

QString paddedLocator(const QString& text)
{
    // Four-character locators are padded with MM: JN58 becomes JN58MM, whose longitude is 10 +
    // 12.5/12 ≈ 11.042 E.
    return text.size() == 4 ? text + QStringLiteral("MM") : text;
}
} // namespace

std::pair<double, double> CosineLocatorPosition(const QString& loc)
{
    // Callers pad 4-character locators before calling. This check guards the six index reads, and
    // its throw must be caught by a trap.
    if (loc.size() < 6)
        throw QvError(5, QStringLiteral("Invalid procedure call or argument"));
    auto code = [&](int i) { return int(loc.at(i).unicode()); };
    // The whole degrees first, then the subsquare centre.
    const int lonWhole = -180 + (code(0) - 65) * 20 + (code(2) - 48) * 2;
    const int latWhole = -90 + (code(1) - 65) * 10 + (code(3) - 48);
    // 64.5 is half a code before A, so subsquare A adds 0.5/12 of a degree, the centre of the
    // first subsquare.
    const double lon = lonWhole + (code(4) - 64.5) / 12;
    const double lat = latWhole + (code(5) - 64.5) / 24;
    return {lat, lon};
}

bool CosineHomePosition(const QString& homeLocator, const StationPosition& station,
                        double& latitude, double& longitude)
{
    const QString home = LocatorUpper(homeLocator.trimmed());
    if (IsMaidenheadLocator(home)) {
        const auto pos = CosineLocatorPosition(paddedLocator(home));
        latitude = pos.first;
        longitude = pos.second;
        return true;
    }
    // No usable home locator: the station's own position, never 0 N 0 E.
    latitude = station.StationLatitude;
    longitude = station.StationLongitude;
    return false;
}

PathInfo CosinePath(double homeLatitude, double homeLongitude, double dxLatitude,
                    double dxLongitude, double* rawElevation)
{
    if (!PositionOnGlobe(homeLatitude, homeLongitude) || !PositionOnGlobe(dxLatitude, dxLongitude))
        throw QvError(6, QStringLiteral("Overflow"));
    PathInfo p;
    p.HomeLatitude = homeLatitude;
    p.HomeLongitude = homeLongitude;
    p.DXLatitude = dxLatitude;
    p.DXLongitude = dxLongitude;

    const double ph = homeLatitude * kToRadians;
    const double phi = dxLatitude * kToRadians;
    const double delta = (dxLongitude - homeLongitude) * kToRadians;

    // d is the cosine of the central angle. A value at or above 1 is pulled 3.5E-07 below 1, so
    // the root below is never zero on that side.
    double d = std::cos(delta) * std::cos(phi) * std::cos(ph) + std::sin(phi) * std::sin(ph);
    if (d >= 1)
        d = d - 3.5E-07;
    // Antipodes: rounding may carry d below -1, where the arcsine form has no value.
    if (d < -1)
        d = -1;
    const double root = std::sqrt(1 - d * d);
    // e is the arcsine of d, formed as atan(d / sqrt(1 - d²)); at d = -1 the root is zero and
    // copysign gives -pi/2. (pi/2 - e) times 6371 is then the distance.
    const double e = root == 0 ? std::copysign(kHalfPi, d) : std::atan(d / root);
    // f is the bearing formula's x term divided by the cosine of the DX latitude, matching
    // sin(delta) as the y term.
    const double f = std::tan(phi) * std::cos(ph) - std::sin(ph) * std::cos(delta) - 1E-05;
    const double sd = std::sin(delta);
    double theta;
    if (f == 0)
        theta = sd > 0 ? kHalfPi : (sd < 0 ? -kHalfPi : 0.0);
    else
        theta = std::atan(sd / f);
    // atan gives -90 to 90 degrees; for f below 0 the bearing lies in the other half, so pi is
    // added.
    if (f < 0)
        theta += kPi;

    double k = (kHalfPi - e) * 6371;
    // r uses the unrounded distance: atan(200/k) in degrees less (k/1000)². For example, k = 2000
    // gives 5.71 - 4 = 1.71, and EsElevation 2.
    const double r = std::atan(200 / k) * kToDegrees - (0.001 * k) * (0.001 * k);
    k = wholePart(k + 0.5);
    const std::int32_t km = nearest32(k);

    // For f above 0, a negative angle is moved up by 2pi into 0..2pi.
    const double t = (f > 0 && theta < 0) ? theta + kTwoPi : theta;
    std::int32_t g = nearest32(wholePart(t * kToDegrees + 0.5));
    // Just short of north rounds up to 360, which is north.
    if (g >= 360)
        g -= 360;
    // With pi taken short, a pole's latitude lands a hair beyond it, the tangent
    // changes sign and the bearing turns round: every way to the South Pole
    // leads south, every way to the North Pole north.
    if (dxLatitude == -90.0 && homeLatitude > -90.0)
        g = 180;
    else if (dxLatitude == 90.0 && homeLatitude < 90.0)
        g = 0;
    // Miles are 5/8 of the rounded km: 1000 km gives 625.
    const double m = double(km) / 8 * 5;

    // Long-path fields are filled only beyond 12000 km and otherwise keep their defaults. They are
    // subtracted from 40074 km and 25046 miles, so 15000 km gives a 25074 km long path.
    if (km > 12000) {
        p.LongPathBearing = std::int16_t(g < 180 ? g + 180 : g - 180);
        p.LongPathKm = nearest32(40074.0 - km);
        p.LongPathMiles = nearest32(25046 - wholePart(m));
    }
    p.Km = km;
    p.Miles = nearest32(wholePart(m));
    p.Bearing = std::int16_t(g);
    // r turns negative near 2250 km, where the squared term overtakes the angle; from there on
    // EsElevation is 0.
    p.EsElevation = r < 0 ? 0 : pathround::nearest16(wholePart(r + 0.5));
    p.Valid = true;
    // Only callers that pass a pointer receive the unrounded r; a null pointer skips it.
    if (rawElevation)
        *rawElevation = r;
    return p;
}

PathInfo QRAData(const QString& locator, const QString& homeLocator)
{
    return QRAData(locator, homeLocator, stationPosition());
}

PathInfo QRAData(const QString& locator, const QString& homeLocator,
                 const StationPosition& station)
{
    PathInfo p;
    const QString loc = LocatorUpper(locator.trimmed());
    // A text that is no locator returns the default PathInfo, with even Locator left unset.
    if (!IsMaidenheadLocator(loc))
        return p;
    ErrorTrap trap(QStringLiteral("Func_QRAData"));
    trap.run([&] {
        double homeLat = 0, homeLon = 0;
        // The return value is ignored, so a home text that is no locator quietly uses the station
        // position.
        CosineHomePosition(homeLocator, station, homeLat, homeLon);
        const auto dx = CosineLocatorPosition(paddedLocator(loc));
        PathInfo path = CosinePath(homeLat, homeLon, dx.first, dx.second);
        path.Locator = loc;
        // Square always holds the 4-character square, while Locator6 is filled only for a
        // 6-character input.
        if (loc.size() == 4) {
            path.Square = loc;
        } else {
            path.Locator6 = loc;
            path.Square = loc.left(4);
        }
        p = path;
    });
    // On a throw p is still the default PathInfo, so Locator is set again here for the caller.
    if (trap.failed()) {
        p.Locator = loc;
        p.Valid = false;
    }
    return p;
}

PathInfo QRADataXML(double dxLatitude, double dxLongitude, const QString& unused)
{
    return QRADataXML(dxLatitude, dxLongitude, unused, stationPosition());
}

PathInfo QRADataXML(double dxLatitude, double dxLongitude, const QString&,
                    StationPosition& station)
{
    PathInfo p;
    p.DXLatitude = dxLatitude;
    p.DXLongitude = dxLongitude;
    ErrorTrap trap(QStringLiteral("Func_QRADataXML"));
    trap.run([&] {
        // An empty station locator becomes JO00AA, and that change stays in the station passed in
        // by non-const reference.
        if (station.StationLocator.isEmpty())
            station.StationLocator = QStringLiteral("JO00AA");
        double homeLat = 0, homeLon = 0;
        CosineHomePosition(station.StationLocator, station, homeLat, homeLon);
        // The DX position goes in as given, so only the home end is read from a locator.
        p = CosinePath(homeLat, homeLon, dxLatitude, dxLongitude);
    });
    if (trap.failed())
        p.Valid = false;
    return p;
}

} // namespace qv
