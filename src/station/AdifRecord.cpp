/*
 * Splits ADIF text into name/value fields up to the first <EOR>, and looks fields up by name
 * without regard to case.
 */
#include "station/AdifRecord.h"

namespace qv {

QString AdifRecordText::value(const char* name) const
{
    // Searching from the end makes a repeated field yield its last value.
    for (auto it = fields.crbegin(); it != fields.crend(); ++it)
        if (it->name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return it->value;
    return QString();
}

bool AdifRecordText::has(const char* name) const
{
    for (const AdifValue& f : fields)
        if (f.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

AdifRecordText readAdifRecord(const QString& text)
{
    AdifRecordText r;
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0)
            break;
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0)
            break;
        const QString tag = text.mid(lt + 1, gt - lt - 1);
        if (tag.trimmed().compare(QLatin1String("EOR"), Qt::CaseInsensitive) == 0) {
            r.endOfRecord = true;
            break;
        }
        const QStringList parts = tag.split(QLatin1Char(':'));
        // A tag without a colon or with an empty name, such as <EOH>, is skipped, and scanning
        // resumes after it.
        if (parts.size() < 2 || parts.at(0).trimmed().isEmpty()) {
            pos = gt + 1;
            continue;
        }
        bool ok = false;
        const int length = parts.at(1).trimmed().toInt(&ok);
        QString value;
        // A valid length that fits takes exactly that many characters, so "<CALL:4>K1AB<EOR>"
        // gives K1AB; otherwise the value runs to the next "<" or to the end of the text.
        if (ok && length >= 0 && gt + 1 + length <= text.size()) {
            value = text.mid(gt + 1, length);
            pos = gt + 1 + length;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char('<'), gt + 1);
            value = text.mid(gt + 1, next < 0 ? -1 : next - gt - 1);
            pos = next < 0 ? text.size() : next;
        }
        r.fields.append({parts.at(0).trimmed(), value.trimmed()});
    }
    return r;
}

} // namespace qv
