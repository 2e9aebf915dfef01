#pragma once

#include <QJsonArray>
#include <QString>
#include <QVector>

#include <optional>

namespace qv {

// The locator calculator's conversions and checks, apart from its window.

// A latitude or longitude box as a number ("," or "." as the decimal sign);
// nothing when the text is not a number.
std::optional<double> clocNumber(const QString& text);

// The position boxes for a locator typed into the locator box: only a text of
// 4 or 6 characters gives them; a text of that length that is no locator
// gives 0 and 0. The position is the centre of the square or subsquare.
struct ClocPosition {
    double latitude = 0;
    double longitude = 0;
};
std::optional<ClocPosition> clocPositionOfLocator(const QString& text);

// The locator box for typed latitude and longitude: both boxes non-empty and
// numbers (latitude -90..90, longitude -180..180) give the 6-character
// locator of the point; otherwise nothing.
std::optional<QString> clocLocatorOfPosition(const QString& latitude, const QString& longitude);

// "Apply" outside rover mode: the message that stops it, or empty when the
// position may become the base location (the operator is asked next).
QString clocApplyRefusal(const QString& latitude, const QString& longitude);

// The rover text for the log's User field: " " + locator + "  " + latitude
// "#.00" + "   " + longitude "#.00" + " ".
QString clocRoverText(const QString& locator, double latitude, double longitude);

// "Show on Map" acts only on numeric boxes that are not both "0".
bool clocMayShowOnMap(const QString& latitude, const QString& longitude);

// The map page calls of "Show on Map", in their order: the base marker moved
// to the point in black, the locator's square in green, the view centred.
QVector<std::pair<QString, QJsonArray>> clocMapCalls(double latitude, double longitude, const QString& locator);

} // namespace qv
