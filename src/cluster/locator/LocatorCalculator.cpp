/*
 * Turns the locator calculator's box texts into numbers, locators and map calls, and decides when
 * Apply and Show on Map may act. Every text is parsed by clocNumber, and the range check in
 * position is shared by the locator conversion and the Apply check.
 */
#include "cluster/locator/LocatorCalculator.h"

#include "callsign/Locator.h"

#include <cmath>

namespace qv {

std::optional<double> clocNumber(const QString& text)
{
    QString t = text.trimmed();
    // A comma decimal sign is accepted, so "51,5" reads as 51.5. Infinite or NaN results are
    // refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<ClocPosition> clocPositionOfLocator(const QString& text)
{
    if (text.size() != 4 && text.size() != 6)
        return std::nullopt;
    ClocPosition p;
    // A failed conversion still returns a value, reset to 0 and 0, so the boxes show zeros rather
    // than keeping their old text.
    if (!LocatorToPosition(LocatorUpper(text), p.latitude, p.longitude))
        p = ClocPosition{};
    return p;
}

namespace {
std::optional<std::pair<double, double>> position(const QString& latitude, const QString& longitude)
{
    const auto lat = clocNumber(latitude);
    const auto lon = clocNumber(longitude);
    // The bounds are inclusive: 90 and -180 pass, 90.01 does not.
    if (!lat || !lon || std::abs(*lat) > 90 || std::abs(*lon) > 180)
        return std::nullopt;
    return std::make_pair(*lat, *lon);
}
} // namespace

std::optional<QString> clocLocatorOfPosition(const QString& latitude, const QString& longitude)
{
    const auto p = position(latitude, longitude);
    if (!p)
        return std::nullopt;
    const QString locator = PositionToLocator(p->first, p->second);
    if (locator.isEmpty())
        return std::nullopt;
    return locator;
}

QString clocApplyRefusal(const QString& latitude, const QString& longitude)
{
    const auto p = position(latitude, longitude);
    if (!p)
        return QStringLiteral("Error in Lat/Long values");
    // Either coordinate being 0 refuses, not only both: latitude 0 with longitude 10 is refused
    // too.
    if (p->first == 0 || p->second == 0)
        return QStringLiteral("The Lat/Lng 0,0 is not allowed");
    return QString();
}

namespace {
// "#.00": two decimals, no zero before the point.
QString hashPointZeroZero(double v)
{
    QString t = QString::number(v, 'f', 2);
    // Examples: 0.456 gives ".46", -0.456 gives "-.46", and 12.3 gives "12.30".
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}
} // namespace

QString clocRoverText(const QString& locator, double latitude, double longitude)
{
    return QLatin1Char(' ') + locator + QStringLiteral("  ") + hashPointZeroZero(latitude) + QStringLiteral("   ")
        + hashPointZeroZero(longitude) + QLatin1Char(' ');
}

bool clocMayShowOnMap(const QString& latitude, const QString& longitude)
{
    if (!clocNumber(latitude) || !clocNumber(longitude))
        return false;
    // Compares the trimmed text, not the number: "0" with "0" is refused, but "0.0" with "0"
    // passes.
    return !(latitude.trimmed() == QLatin1String("0") && longitude.trimmed() == QLatin1String("0"));
}

QVector<std::pair<QString, QJsonArray>> clocMapCalls(double latitude, double longitude, const QString& locator)
{
    return {{QStringLiteral("ClearBaseMarker"), {}},
            {QStringLiteral("HighlightSquare"), {locator, QStringLiteral("green"), 0.2, false}},
            {QStringLiteral("AddBaseMarker"), {latitude, longitude, QStringLiteral("black"), 3}},
            {QStringLiteral("movemap"), {latitude, longitude, 9}}};
}

} // namespace qv
