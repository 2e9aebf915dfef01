/*
 * Judges one ADIF record for the import. ImportRefusalReason refuses a record for damage the
 * reader noted or for a control character in any value, and ImportNamesAQso tells whether the
 * record names a callsign and a QSO_DATE. ImportRuleInput and ImportIncompleteReason put the
 * mapped row before the log's whole-QSO rule, taking call, band and mode from the mapped columns
 * and the date and times from the file's own text.
 */
#include "exchange/ImportRecordCheck.h"

#include "convert/AdifField.h"
#include "exchange/AdifReader.h"
#include "exchange/ImportMapping.h"

namespace qv {

namespace {

// C0 controls and DEL count, so a Tab (0x09) or a line break inside a value also refuses the
// record.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F;
}

// The trimmed value of tag, or of other when tag's is empty; a value of blanks only counts as
// empty.
QString firstValue(const AdifRecord& record, const char* tag, const char* other = nullptr)
{
    const QString v = record.value(QLatin1String(tag)).trimmed();
    if (v.isEmpty() && other)
        return record.value(QLatin1String(other)).trimmed();
    return v;
}

} // namespace

QString ImportRefusalReason(const AdifRecord& record)
{
    if (!record.damage.isEmpty())
        return record.damage;
    for (const AdifValue& f : record.fields) {
        for (QChar c : f.value) {
            if (isControl(c))
                return QStringLiteral("%1: %2 character in the value")
                    .arg(f.name, c.unicode() == 0 ? QStringLiteral("NUL") : QStringLiteral("control"));
        }
    }
    return {};
}

bool ImportNamesAQso(const AdifRecord& record)
{
    return !firstValue(record, "CALL", "CALLSIGN").isEmpty() && record.has(QStringLiteral("QSO_DATE"));
}

QsoRuleInput ImportRuleInput(const AdifRecord& record, const MappedQso& q)
{
    const auto column = [&q](int i) { return q.columns[size_t(i)]; };
    QsoRuleInput in;
    in.call = q.callsign;
    in.dateText = firstValue(record, "QSO_DATE");
    // A date that does not parse, or parses to the zero date, leaves in.date unset; dateText still
    // carries the file's text for the words.
    if (const QDate d = ParseADIFDate(in.dateText); d.isValid() && d != ZeroDate())
        in.date = d;
    in.sTime = firstValue(record, "TIME_ON");
    in.eTime = firstValue(record, "TIME_OFF");
    in.bandMHz = column(4).toDouble();
    in.bandText = q.frequency > 0 ? firstValue(record, "FREQ") : firstValue(record, "BAND", "FREQ");
    // A mode the import could not name stores none: the words name the file's.
    in.mode = column(5).isNull() ? firstValue(record, "MODE") : column(5).toString();
    return in;
}

QString ImportIncompleteReason(const AdifRecord& record, const MappedQso& q)
{
    return CheckWholeQso(ImportRuleInput(record, q)).words;
}

} // namespace qv
