#pragma once

#include <QString>

namespace qv {

// The reference tags of the free-text fields that are not IOTA or locators:
// US states, the island programmes and WAB squares. Pure text work.

// The text unchanged when it is one of the 50 US state codes (any case), else
// empty. DC is no state here.
QString CheckValidUSState(const QString& text);

// The island programmes' references in a text, dashes removed, upper case;
// empty when none. IIA, IOSA and USI also remember the last one found.
QString CheckValidIOCA(const QString& remarks);
QString CheckValidIIA(const QString& remarks);
QString CheckValidIOSA(const QString& remarks);
QString CheckValidUSI(const QString& remarks);
QString& LastIIARef();
QString& LastIOSARef();
QString& LastUSIRef();

// A WAB map square and its country from "WAB SU12" or "WAB J12 NI"; both empty
// when the text holds no valid square.
struct WabSquare {
    QString square;
    QString country;
};
WabSquare StripWAB(const QString& text);

// The callsign without a portable suffix ("/P", "/M", "/A", "/MM", "/AM",
// "/QRP" or one to four digits).
QString StripSuffix(const QString& callsign);

} // namespace qv
