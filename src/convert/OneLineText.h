#pragma once

#include <QString>

namespace qv {

// Text for one line of a line-based protocol (a cluster command, a mail header
// or SMTP command): CR, LF and every other control character, and the Unicode
// line and paragraph separators, become blanks, so text from outside cannot
// end the line early or start one of its own.
QString oneLineText(const QString& text);

} // namespace qv
