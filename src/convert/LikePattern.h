#pragma once

#include "platform/db/JetFunctions.h"

#include <QString>

namespace qv {

// The program's text pattern, ignoring case: "?" any one character, "*" any run
// of characters, "#" one digit, "[abc]" / "[a-z]" one character of the list,
// "[!abc]" one character not in it; every other character stands for itself.
// A pattern with an unclosed "[" matches nothing. It is Jet's LIKE, so the data
// layer's matcher serves both the SQL jet_like and the program's own tests.
inline bool MatchesLikePattern(const QString& text, const QString& pattern)
{
    return jet::like(text, pattern);
}

} // namespace qv
