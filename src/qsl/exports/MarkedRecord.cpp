/*
 * Builds the tab-separated ADIF records of the marked exports from a field table.
 * buildMarkedRecord first asks CheckStoredQso about the whole QSO, then calls each table row's
 * value function with the caller's field getter. It appends the fields that are present, marks
 * those in error with " ***", and ends the record with <EOR>. qslPrintFieldTable supplies the rows
 * for the QSL print list as a function-local static, built once and shared by every caller, and
 * adifFrequency gives its FREQ text.
 */
#include "qsl/exports/MarkedRecord.h"

#include "logdb/StoredQso.h"

#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "platform/db/JetFunctions.h"

namespace qv {

MarkedRecord buildMarkedRecord(const std::vector<MarkedField>& table, const std::function<QVariant(const char*)>& field)
{
    MarkedRecord r;
    const QsoRuleVerdict rule =
        CheckStoredQso({field("Callsign"), field("Date"), field("STime"), field("ETime"), field("Band"), field("Mode")});
    // A broken rule adds exactly one error on its own, so the record is in error even when every
    // field passes.
    if (!rule.whole()) {
        r.ruleWords = rule.words;
        ++r.errors;
    }
    for (const MarkedField& f : table) {
        const MarkedValue v = f.value(field);
        // A field whose value says not present (an empty SUBMODE or QSL_VIA) leaves no name, mark
        // or TAB behind.
        if (!v.present)
            continue;
        r.text += BuildADIFField(QString::fromLatin1(f.name), QString(), v.value);
        if (v.inError) {
            r.text += QStringLiteral(" ***");
            // A row built with countsAsError false, as RST_SENT is, still shows " ***" but leaves
            // errors unchanged, so the record can still be exported.
            if (f.countsAsError)
                ++r.errors;
        }
        r.text += QLatin1Char('\t');
    }
    r.text += QStringLiteral("<EOR>\r\n");
    return r;
}

QString MarkedRecord::errorText() const
{
    return ruleWords.isEmpty() ? text : QStringLiteral("*** ") + ruleWords + QStringLiteral("\r\n") + text;
}

QString adifFrequency(double mhz)
{
    // The stored frequency whole, never cut to three decimals.
    QString t = SingleDecimal(mhz, 3);
    // Only a value below 1 MHz starts with "0.", so "0.137" becomes ".137" while "144.372" is left
    // alone.
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    return t;
}

namespace {
using Get = std::function<QVariant(const char*)>;

MarkedValue missing()
{
    // An empty value that is present and in error: the field still appears, with " ***", and holds
    // the record back.
    return {QString(), true, true};
}
} // namespace

const std::vector<MarkedField>& qslPrintFieldTable()
{
    static const std::vector<MarkedField> table{
        {"CALL", [](const Get& f) {
             const QVariant v = f("Callsign");
             // Surrounding spaces go and the call is cut to its first 13 characters.
             return v.isNull() ? missing() : MarkedValue{v.toString().trimmed().left(13)};
         }},
        {"QSO_DATE", [](const Get& f) {
             const QVariant v = f("Date");
             if (v.isNull())
                 return missing();
             const auto d = jet::parseDate(v, false);
             // A stored date that does not parse is written as it stands but marked in error.
             return d ? MarkedValue{FormatADIFDate(d->date())} : MarkedValue{v.toString(), true};
         }},
        {"TIME_ON", [](const Get& f) {
             const QVariant v = f("STime");
             if (v.isNull())
                 return missing();
             const QString t = CheckValidHHMM(v.toString());
             // CheckValidHHMM returning empty means the stored time is rejected; the raw text is
             // kept and marked.
             return t.isEmpty() ? MarkedValue{v.toString(), true} : MarkedValue{t};
         }},
        {"FREQ", [](const Get& f) {
             const QVariant v = f("Band");
             return v.isNull() ? missing() : MarkedValue{adifFrequency(v.toDouble())};
         }},
        {"BAND", [](const Get& f) {
             const QVariant v = f("Band");
             const QString band = v.isNull() ? QString() : GetADIFBand(v.toDouble());
             // A null Band or a frequency for which GetADIFBand gives no band both count as
             // missing.
             return band.isEmpty() ? missing() : MarkedValue{band};
         }},
        {"MODE", [](const Get& f) {
             const QVariant v = f("Mode");
             if (v.isNull() || v.toString().trimmed().isEmpty())
                 return missing();
             const ADIFModeInfo m = GetADIFMode(v.toString());
             // A blank mode is missing; a mode GetADIFMode cannot map is kept as typed and marked
             // in error.
             return m.AdifMode.isEmpty() ? MarkedValue{v.toString(), true} : MarkedValue{m.AdifMode};
         }},
        {"SUBMODE", [](const Get& f) {
             const QVariant v = f("Mode");
             const QString sub = v.isNull() ? QString() : GetADIFMode(v.toString()).AdifSubMode;
             // SUBMODE appears only when the mode maps to one and is never in error.
             return MarkedValue{sub, false, !sub.isEmpty()};
         }},
        // An empty report is marked for the outside program but does not hold the record back.
        {"RST_SENT", [](const Get& f) {
             const QString r = f("ReportOut").toString().trimmed().left(8);
             return MarkedValue{r, r.isEmpty()};
         },
         false},
        {"QSL_VIA", [](const Get& f) {
             const QString via = GetQSLVia(f("Remarks").toString());
             return MarkedValue{via, false, !via.isEmpty()};
         }},
        {"QSL_RCVD", [](const Get& f) {
             // Any non-empty QSLIn, even one made only of spaces, gives "Y"; only an empty or null
             // value gives "N".
             return MarkedValue{f("QSLIn").toString().isEmpty() ? QStringLiteral("N") : QStringLiteral("Y")};
         }},
    };
    return table;
}

} // namespace qv
