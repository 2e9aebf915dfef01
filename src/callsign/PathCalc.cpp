/*
 * Computes great-circle paths with the haversine formula in three variants, each with its own
 * sphere radius, rounding and handling of bad input. Each runs its arithmetic inside an ErrorTrap,
 * so a QvError thrown for a refused or non-finite position ends that calculation early.
 * GetPathFromLocator starts from a locator text and uses the PathMath helpers. GetPathAndLocators
 * also writes both positions' locators through pathLocator. GetPathFromLatLong gives only the
 * distance and bearings.
 */
#include "callsign/PathCalc.h"

#include "callsign/Locator.h"
#include "callsign/PathMath.h"
#include "settings/ErrorTrap.h"

#include <algorithm>
#include <cmath>

namespace qv {

using pathround::nearest16;
using pathround::nearest32;
using pathround::wholePart;

PathInfo GetPathFromLocator(const QString& locator, double homeLatitude, double homeLongitude)
{
    PathInfo p;
    p.EsElevation = -1;
    ErrorTrap trap(QStringLiteral("Func_GetPathFromLocator"));
    trap.run([&] {
        // A home position that PositionOnGlobe refuses throws before the locator is even read.
        if (!PositionOnGlobe(homeLatitude, homeLongitude))
            throw QvError(6, QStringLiteral("Overflow"));
        QString loc = LocatorUpper(locator.trimmed());
        // Square is set only for 4-character input and keeps the text from before LL is added;
        // Locator gets the padded six characters.
        if (loc.size() == 4) {
            p.Square = loc;
            loc += QStringLiteral("LL");
        }
        p.Locator = loc;
        double lat = 0, lon = 0;
        if (!LocatorToPosition(loc, lat, lon)) {
            p.ErrorText = QStringLiteral("Invalid Maidenhead locator");
            // Returning from the lambda is not a failure, so failed() stays false and Valid is
            // simply never set.
            return;
        }
        p.DXLatitude = lat;
        p.DXLongitude = lon;
        const double a = HaversineKm(homeLatitude, homeLongitude, lat, lon);
        p.Km = nearest32(a);
        // 0.621371 converts km to miles. Miles come from the unrounded distance, not from Km.
        p.Miles = nearest32(a * 0.621371);
        // The long path is the rest of a 6371 km circle (2π·6371 ≈ 40030 km) less the rounded
        // short-path Km. Its miles follow from that rounded figure.
        p.LongPathKm = nearest32(2 * kPathPi * 6371 - p.Km + 0.5);
        p.LongPathMiles = nearest32(p.LongPathKm * 0.621371 + 0.5);
        p.Bearing = WrapBearing(InitialBearing(homeLatitude, homeLongitude, lat, lon));
        // Adds 180 and wraps: a bearing of 250 gives 70, and 90 gives 270.
        p.LongPathBearing = std::int16_t(p.Bearing + 180 >= 360 ? p.Bearing - 180 : p.Bearing + 180);
        // Both ends are excluded here, unlike GetPathAndLocators, which includes exactly 1000 and
        // 3000 km.
        if (a > 1000 && a < 3000)
            p.EsElevation = EsElevation(a);
        p.Valid = true;
    });
    // The trap has caught a thrown error; Valid is forced false whatever was filled before the
    // throw.
    if (trap.failed())
        p.Valid = false;
    return p;
}

namespace {

constexpr double kRadian = 0.017453292519943278; // 3.14159265358979 / 180
constexpr double kMeanRadius = 6371.0088;

// Locator of a position as the Club Log paths write it: subsquare in lower case.
// A position on the 180 E or 90 N edge belongs to the last field, square and
// subsquare (RR99xx), never to a letter past R.
QString pathLocator(double latitude, double longitude)
{
    double x = std::clamp(longitude, -180.0, 180.0) + 180;
    double y = std::clamp(latitude, -90.0, 90.0) + 90;
    // Dividing by 20 gives the field. Example 10.5 E: x = 190.5 gives field 9 (J) with 10.5 left,
    // square 5, and (10.5 - 10) * 12 = 6, subsquare g.
    const int a = std::clamp(int(wholePart(x / 20)), 0, 17);
    const int c = std::clamp(int(wholePart(y / 10)), 0, 17);
    x -= 20 * a;
    const int d = std::clamp(int(wholePart(x / 2)), 0, 9);
    y -= 10 * c;
    const int e = std::clamp(int(wholePart(y)), 0, 9);
    // Subsquares are 1/12 degree of longitude and 1/24 of latitude, so the remainder within the
    // square times 12 or 24 gives their index.
    const int sa = std::clamp(int(wholePart((x - 2 * d) * 12)), 0, 23);
    const int sb = std::clamp(int(wholePart((y - e) * 24)), 0, 23);
    QString loc;
    loc += QChar('A' + a);
    loc += QChar('A' + c);
    loc += QChar('0' + d);
    loc += QChar('0' + e);
    loc += QChar('a' + sa);
    loc += QChar('a' + sb);
    return loc;
}

} // namespace

PathInfo GetPathAndLocators(double homeLatitude, double homeLongitude, double dxLatitude,
                            double dxLongitude)
{
    PathInfo p;
    ErrorTrap trap(QStringLiteral("Func_GetPathAndLocators"));
    trap.run([&] {
        // This one has no valid flag: a position past an edge is read at the edge.
        if (!std::isfinite(homeLatitude) || !std::isfinite(homeLongitude)
            || !std::isfinite(dxLatitude) || !std::isfinite(dxLongitude))
            throw QvError(6, QStringLiteral("Overflow"));
        const double p1 = homeLatitude * kRadian, p2 = dxLatitude * kRadian;
        const double dLat = p2 - p1;
        const double dLon = dxLongitude * kRadian - homeLongitude * kRadian;
        const double s1 = std::sin(dLat / 2), s2 = std::sin(dLon / 2);
        // Clamping to 0..1 keeps rounding from handing a negative argument to sqrt(h) or sqrt(1 -
        // h).
        const double h = std::clamp(s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2, 0.0, 1.0);
        double angle;
        // These branches keep atan away from a division by zero: h = 1 is antipodal (half the
        // circle, pi) and h = 0 is the same point.
        if (h == 1)
            angle = 3.14159265358979;
        else if (h == 0)
            angle = 0;
        else if (!(std::sqrt(1 - h) > 0))
            angle = 3.14159265358979;
        else
            angle = 2 * std::atan(std::sqrt(h) / std::sqrt(1 - h));
        const double l = kMeanRadius * angle;

        p.Km = nearest32(l + 0.5);
        p.Miles = nearest32(l * 0.621371 + 0.5);

        const double y = std::sin(dLon) * std::cos(p2);
        const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon);
        double o;
        // atan(y/x) covers only -90 to 90 degrees, so x below 0 moves the angle into the other
        // half. x = 0 means due east, due west, or no direction (0).
        if (x != 0) {
            o = std::atan(y / x) * 180 / 3.14159265358979;
            if (x < 0)
                o += y >= 0 ? 180 : -180;
        } else {
            o = y > 0 ? 90 : (y < 0 ? 270 : 0);
        }
        if (o < 0)
            o += 360;
        // A bearing that rounds up to 360 is set back to 0, keeping it in 0..359.
        std::int16_t bearing = nearest16((o >= 360 ? o - 360 : o) + 0.5);
        if (bearing == 360)
            bearing = 0;
        p.Bearing = bearing;
        // The long-path bearing is the reverse direction: 30 gives 210, and 200 gives 20.
        p.LongPathBearing = std::int16_t(bearing < 180 ? bearing + 180 : bearing - 180);

        if (l >= 1000 && l <= 3000) {
            // t is half the path's central angle; a 2000 km path gives t ≈ 0.157 and an elevation
            // of about 1.7 degrees before rounding.
            const double t = l / kMeanRadius / 2;
            p.EsElevation = nearest16(
                std::atan((std::cos(t) - 0.9830273336459595) / std::sin(t)) * 180 / 3.14159265358979
                + 0.5);
        } else {
            p.EsElevation = 0;
        }

        p.LongPathKm = nearest32(2 * 3.14159265358979 * kMeanRadius - l + 0.5);
        p.LongPathMiles = nearest32(p.LongPathKm * 0.621371 + 0.5);

        p.Locator = pathLocator(homeLatitude, homeLongitude);
        p.DXLocator = pathLocator(dxLatitude, dxLongitude);
    });
    return p;
}

PathInfo GetPathFromLatLong(double latitude1, double longitude1, double latitude2,
                            double longitude2)
{
    PathInfo p;
    ErrorTrap trap(QStringLiteral("Func_QRAData"));
    trap.run([&] {
        const double p1 = DegToRad(latitude1), p2 = DegToRad(latitude2);
        const double dLat = p2 - p1;
        const double dLon = DegToRad(longitude2) - DegToRad(longitude1);
        const double s1 = std::sin(dLat / 2), s2 = std::sin(dLon / 2);
        const double h = std::clamp(s1 * s1 + std::cos(p1) * std::cos(p2) * s2 * s2, 0.0, 1.0);
        // When 1 - h is 0 (antipodes) the half-angle is set straight to pi/2, so Km becomes half a
        // 6371 km circle, about 20015.
        const double halfAngle = std::sqrt(1 - h) == 0
            ? 1.570796326794895
            : std::atan(std::sqrt(h) / std::sqrt(1 - h));
        p.Km = nearest32(2 * halfAngle * 6371);
        // Miles come from the rounded Km here, unlike GetPathFromLocator, which converts the
        // unrounded distance.
        p.Miles = nearest32(p.Km * 0.621371);

        const double y = std::sin(dLon) * std::cos(p2);
        const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dLon);
        double m;
        // x = 0 gives +90 or -90 degrees; when y is 0 as well the result is -90, which becomes 270
        // after the wrap below.
        if (x == 0) {
            m = y > 0 ? 1.570796326794895 : -1.570796326794895;
        } else {
            m = std::atan(y / x);
            if (x < 0)
                m += kPathPi;
        }
        // Adding 360 before the remainder brings a negative angle into 0..359: -90 gives 270, and
        // a rounded 360 becomes 0.
        p.Bearing = std::int16_t(nearest32(RadToDeg(m) + 360) % 360);
        p.LongPathBearing = std::int16_t(nearest32(p.Bearing + 180) % 360);
    });
    return p;
}

} // namespace qv
