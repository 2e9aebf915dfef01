/*
 * Reads a log's Date value as a day: a ten-character string is tried as an ISO day first, and
 * anything else goes through the Jet date reader.
 */
#include "online/lotw/StoredDay.h"

#include "platform/db/IsoDay.h"
#include "platform/db/JetFunctions.h"

namespace qv {

std::optional<QDate> storedDay(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        if (t.size() == 10) {
            const auto day = leadingIsoDay(t);
            if (day && day->isValid())
                return day;
        }
    }
    // A ten-character string that is no valid day also falls through to the Jet reader.
    const auto dt = jet::parseDate(value, false);
    return dt ? std::optional<QDate>(dt->date()) : std::nullopt;
}

} // namespace qv
