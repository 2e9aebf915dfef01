#pragma once

#include <QString>

#include <utility>

namespace qv {

// Maidenhead locator texts and their conversions to and from positions.
// A locator is 4 characters (field letters A to R, square digits) or 6 (plus
// subsquare letters A to X).

// True for exactly one character 0 to 9, or A to Z (upper case only).
bool IsDigitChar(const QString& text);
bool IsLetterChar(const QString& text);

// The text with a to z raised to A to Z and nothing else changed (no "SS" for
// a sharp s): the case folding of every locator test.
QString LocatorUpper(const QString& text);

// True when the text, as it stands (no trimming, no case change), is a 4- or
// 6-character locator.
bool IsMaidenheadLocator(const QString& text);

// Position of the square's (4 characters) or subsquare's (6) centre. False, with
// the position untouched, for anything that is not an upper-case locator.
bool LocatorToPosition(const QString& locator, double& latitude, double& longitude);

// The first word of the text in upper case when it is a locator, else empty.
// The flag is accepted for the callers that pass one; it changes nothing.
QString CheckValidLocator(const QString& text, bool unusedFlag = false);

// The first word of a free text that is a locator (upper case), or empty.
QString Findlocator(const QString& text);

// The first and the last further locator words of a text, as written.
struct LocatorPair {
    QString First;
    QString Second;
};
LocatorPair FindTwoLocators(const QString& text);

// Latitude and longitude (latitude first) of a locator; 4 characters stand for
// their LL subsquare. An empty text, or one that is not a locator, gives 0, 0.
std::pair<double, double> LocatorToLatLong(const QString& locator);

// The 6-character upper-case locator of a position. The edges 180 E and 90 N
// belong to the last field (R), never to a letter past it. Empty for a
// position that is not a number.
QString PositionToLocator(double latitude, double longitude);

// (a / b - whole part of (a / b)) * b.
double FloatMod(double a, double b);

// The 4-character square of an old-style two-letter QTH locator (AA -> JN00);
// empty for an empty text or one that gives no square.
QString ConvertLocator(const QString& text);

} // namespace qv
