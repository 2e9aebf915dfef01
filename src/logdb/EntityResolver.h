#pragma once

#include <QDate>
#include <QString>

namespace qv {

// The country resolver as the log upkeep needs it: the DXCC entity number of a
// callsign on a date (0 when none). The prefix-database resolver provides it.
class EntityResolver {
public:
    virtual ~EntityResolver() = default;
    virtual int entityCode(const QString& callsign, const QDate& date) = 0;
};

} // namespace qv
