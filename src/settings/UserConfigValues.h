#pragma once

#include <QDateTime>
#include <QString>

namespace qv::userconfig {

// Value forms of the settings file, as the configuration reads and writes them.

// A whole number as the program's 16-bit conversion gives it: blanks trimmed,
// "." or "," as decimal point, halves to the even neighbour. Raises QvError 13
// (type mismatch) for a text that is no number, 6 (overflow) outside 16 bits.
int toWhole(const QString& text);
// The leading number of a text ("-5h" gives -5, "" gives 0), "." as decimal point.
double leadingNumber(const QString& text);
// A number, raising QvError 13 when the text is none.
double toNumber(const QString& text);
// A date in any of the forms an operator or the system writes; invalid when none fits.
QDateTime toDate(const QString& text);
// A date read with a two-digit year format ("dd/MM/yy") lies in 1930..2029:
// "14/12/26" is 2026, "01/01/30" is 1930. Other dates pass unchanged.
QDate twoDigitYearWindow(const QDate& date, const QString& qtFormat);
// Jet's zero date: 30 December 1899, 00:00.
QDateTime zeroDate();

QString boolText(bool on);      // "-1" / "0": variables and menu check marks
QString stateText(bool down);   // "1" / "0": check boxes and toolbar buttons

} // namespace qv::userconfig
