#pragma once

// Readable names for the cases of a parameterised test: gtest names a case by
// its index, or by a dump of its bytes when the parameter cannot be printed.
#include <string>

namespace qv::test {

// The words given, joined by '_', with everything but letters and digits left
// out; the case's index first keeps two cases with the same words apart.
inline std::string caseName(size_t index, std::initializer_list<std::string> words)
{
    std::string out = std::to_string(index);
    for (const std::string& w : words) {
        std::string part;
        for (char c : w) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                part += c;
            else if (c == '*')
                part += "Star";
            else if (c == '?')
                part += "Any";
            else if (c == '#')
                part += "Digit";
        }
        out += '_' + (part.empty() ? std::string("Empty") : part);
    }
    return out;
}

} // namespace qv::test
