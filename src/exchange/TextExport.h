#pragma once

#include "exchange/AdifExport.h"

#include <QString>

namespace qv {

// One line of the delimited-text file: fields 0 to 14 each in double quotes
// (a quote inside a value doubled, so the file reads back), the delimiter
// between them, CR LF at the end. A date is written in the short date form of
// the system locale, a number with its decimal separator.
QString DelimitedTextLine(const LogRow& row, const QString& delimiter);

// A callsign as the web page lists it: upper case, made only of A-Z, 0-9 and
// "/"; empty for a callsign the page leaves out (none, "CQ", "TEST", or any
// other character, which could break out of the page's script).
QString PageCallsign(const QVariant& callsign);

// The web page's parts around the callsign list: the template split at its
// first "//SPLIT FILE HERE" (any case), the second part ending at a second
// marker, "SEARCH MY LOG" there naming the owner. Empty parts and false when
// the template has no marker.
struct HtmlTemplateParts {
    QString head;
    QString tail;
};
bool SplitHtmlTemplate(const QString& templateText, const QString& owner, HtmlTemplateParts& parts);

// What one callsign adds to the page: with the script list 'CALL' + ","; else
// for a delimiter other than "," the delimiter first, then CALL + delimiter.
QString HtmlListEntry(const QVariant& callsign, bool script, const QString& delimiter);

} // namespace qv
