#include "exchange/ImportRecordCheck.h"

#include "exchange/AdifReader.h"

#include <QDate>

namespace qv {

namespace {

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F;
}

bool isAdifDate(const QString& text)
{
    if (text.size() != 8)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return QDate(text.left(4).toInt(), text.mid(4, 2).toInt(), text.mid(6, 2).toInt()).isValid();
}

} // namespace

QString ImportRefusalReason(const AdifRecord& record)
{
    if (!record.damage.isEmpty())
        return record.damage;
    if (record.value(QStringLiteral("CALL")).trimmed().isEmpty() &&
        record.value(QStringLiteral("CALLSIGN")).trimmed().isEmpty())
        return QStringLiteral("no CALL");
    if (!record.has(QStringLiteral("QSO_DATE")))
        return QStringLiteral("no QSO_DATE");
    const QString date = record.value(QStringLiteral("QSO_DATE")).trimmed();
    if (!isAdifDate(date))
        return QStringLiteral("QSO_DATE \"%1\" is not a date").arg(date.left(20));
    for (const AdifValue& f : record.fields) {
        for (QChar c : f.value) {
            if (isControl(c))
                return QStringLiteral("%1: %2 character in the value")
                    .arg(f.name, c.unicode() == 0 ? QStringLiteral("NUL") : QStringLiteral("control"));
        }
    }
    return {};
}

} // namespace qv
