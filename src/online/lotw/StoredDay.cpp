#include "online/lotw/StoredDay.h"

#include "platform/db/JetFunctions.h"

namespace qv {

std::optional<QDate> storedDay(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString();
        if (t.size() == 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
            int parts[3] = {0, 0, 0};
            const int starts[3] = {0, 5, 8};
            const int lengths[3] = {4, 2, 2};
            bool digits = true;
            for (int p = 0; p < 3 && digits; ++p)
                for (int i = starts[p]; i < starts[p] + lengths[p] && digits; ++i) {
                    const char16_t c = t.at(i).unicode();
                    digits = c >= u'0' && c <= u'9';
                    parts[p] = parts[p] * 10 + (c - u'0');
                }
            if (digits) {
                const QDate d(parts[0], parts[1], parts[2]);
                if (d.isValid())
                    return d;
            }
        }
    }
    const auto dt = jet::parseDate(value, false);
    return dt ? std::optional<QDate>(dt->date()) : std::nullopt;
}

} // namespace qv
