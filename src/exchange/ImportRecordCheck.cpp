#include "exchange/ImportRecordCheck.h"

#include "exchange/AdifReader.h"
#include "exchange/ImportMapping.h"

#include "convert/BandPlans.h"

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

// ADIF's TIME_ON: HHMM or HHMMSS, a time of the day.
bool isAdifTime(const QString& text)
{
    if (text.size() != 4 && text.size() != 6)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.left(2).toInt() < 24 && text.mid(2, 2).toInt() < 60 && (text.size() == 4 || text.mid(4, 2).toInt() < 60);
}

// A value as a reason names it: short, and with no "<" that a reader of the
// list of refused records could take for a tag.
QString shownValue(const AdifRecord& record, const char* tag)
{
    return record.value(QLatin1String(tag)).trimmed().left(20).replace(QLatin1Char('<'), QLatin1Char('('));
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

QString ImportIncompleteReason(const AdifRecord& record, const MappedQso& q)
{
    const auto column = [&q](int i) { return q.columns[size_t(i)]; };
    if (column(2).toString().trimmed().isEmpty())
        return QStringLiteral("no TIME_ON");
    // A start time that is there but is no time would be stored cut or kept
    // as text no export can write back.
    if (const QString time = record.value(QStringLiteral("TIME_ON")).trimmed(); !isAdifTime(time))
        return QStringLiteral("TIME_ON \"%1\" is not a time (HHMM or HHMMSS)").arg(shownValue(record, "TIME_ON"));
    // A frequency outside every band would be stored as the QSO's band and
    // leave its exports without one.
    if (q.frequency > 0 && GetADIFBand(q.frequency).isEmpty())
        return QStringLiteral("FREQ \"%1\" is in no band").arg(shownValue(record, "FREQ"));
    if (column(4).toDouble() <= 0) {
        if (shownValue(record, "BAND").isEmpty() && shownValue(record, "FREQ").isEmpty())
            return QStringLiteral("no BAND or FREQ");
        return QStringLiteral("no band in BAND \"%1\" or FREQ \"%2\"")
            .arg(shownValue(record, "BAND"), shownValue(record, "FREQ"));
    }
    if (column(5).toString().trimmed().isEmpty()) {
        const QString mode = shownValue(record, "MODE");
        return mode.isEmpty() ? QStringLiteral("no MODE")
                              : QStringLiteral("MODE \"%1\" is not in the mode list").arg(mode);
    }
    return {};
}

} // namespace qv
