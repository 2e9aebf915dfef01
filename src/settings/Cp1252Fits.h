#pragma once

#include <QString>

namespace qv {

// True when every character of the text has a byte in Windows-1252, so that
// toCp1252 writes none of them as "?". Writers of the code page's files use it
// to tell the operator when text had to be replaced.
bool fitsCp1252(const QString& text);

} // namespace qv
