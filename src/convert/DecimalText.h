#pragma once

#include <QString>

#include <optional>

namespace qv {

// The log and its SQL write decimals with a point, while the operator's locale
// may write a comma. These helpers keep the two apart.

// The text with every "," replaced by ".".
QString CommaToDot(const QString& text);
// The text with only its first "," replaced by ".".
QString FirstCommaToDot(const QString& text);
// The text with its second "." removed: "14.025.5" -> "14.0255".
QString RemoveSecondDot(const QString& text);
// True when the locale in use writes 1.5 as "1.5" rather than "1,5".
bool UsesDecimalPoint();

// A number for a file or an SQL text: always "." as decimal separator, no
// exponent for the magnitudes a log holds, no trailing zeros.
QString PointDecimal(double value);

// Reads a decimal number typed by the operator or found in a file: optional
// sign, digits, and at most one decimal separator that may be "." or ",".
// Blanks around it are allowed; anything else gives no value.
std::optional<double> ReadDecimal(const QString& text);

// A Single field's value as text: the shortest decimal that reads back as the
// same single-precision number ("144.37175", not 144.3717 nor
// 144.371749877930), with a point and no exponent, padded with zeros to at
// least minDecimals decimals ("14.000"). "0" for an infinity or NaN.
QString SingleDecimal(double value, int minDecimals = 0);

// VB's Val(): the number at the start of a text (blanks skipped, "." as the only
// decimal separator, an exponent allowed); 0 when there is none.
double LeadingNumber(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour, as the
// program's integer conversions do.
double RoundHalfEven(double value);

} // namespace qv
