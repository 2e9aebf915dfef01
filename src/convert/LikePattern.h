#pragma once

#include <QString>

namespace qv {

// The program's text pattern, ignoring case: "?" any one character, "*" any run
// of characters, "#" one digit, "[abc]" / "[a-z]" one character of the list,
// "[!abc]" one character not in it; every other character stands for itself.
// A pattern with an unclosed "[" matches nothing.
bool MatchesLikePattern(const QString& text, const QString& pattern);

} // namespace qv
