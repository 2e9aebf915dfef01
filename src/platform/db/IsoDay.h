#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

// The day of a stored "yyyy-MM-dd" text (anything may follow it), read
// directly: the format parser costs many times more, and whole-log passes
// read every row's date. nullopt when the text does not start that way;
// a valid-looking form of an impossible day ("2024-02-31") gives an invalid
// QDate, as the parser would.
inline std::optional<QDate> leadingIsoDay(const QString& t)
{
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    return QDate(parts[0], parts[1], parts[2]);
}

} // namespace qv
