#pragma once

#include <QString>

namespace qv {

// Two names the same whatever their case, as the lists of bands, modes and
// satellites compare them.
inline bool sameText(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace qv
