#pragma once

#include <QString>

namespace qv {

// The IOTA reference written after the word "IOTA" in a text (remarks carry it
// as " IOTA EU-005"): continent letters and three digits, no separator
// ("EU005"); empty when there is none.
QString CheckValidIOTA(const QString& text);

// The first IOTA reference anywhere in a text, each word tried as if "IOTA"
// stood before it (commas and colons count as blanks); "EU005" or empty.
QString FindIOTA(const QString& text);

} // namespace qv
