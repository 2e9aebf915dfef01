/*
 * Keeps the user's choices for a custom ADIF export and writes log rows with them.
 * CustomAdifComposition holds include flags, fixed tag/data pairs and dynamic tags that copy a
 * word out of a row's remarks or user field. ReadSettings and WriteSettings store these under the
 * CUSTOM_EXPORT section with indexed keys. CustomAdifRecordText turns one row into fields joined
 * by a separator. CustomAdifFileWriter plugs the composition into AdifRecordWriter, supplying the
 * header, the skip test and each record's text.
 */
#include "exchange/custom/CustomAdifExport.h"
#include "exchange/LogRowFields.h"

#include "callsign/Locator.h"
#include "callsign/Wpx.h"
#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/IotaText.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/QslMarks.h"
#include "convert/Satellites.h"
#include "convert/SystemInfo.h"
#include "settings/Cp1252.h"
#include "settings/SettingsStore.h"
#include "platform/LineEnds.h"

#include <QIODevice>

namespace qv {

namespace {

using namespace logrow;

const QString kCustomSection = QStringLiteral("CUSTOM_EXPORT");
const QString kUserTag = QStringLiteral("APP_(USER_SPECIFIED_TAG)");

// Builds an indexed settings key: stem "Include_" and index 3 give "Include_3". ReadSettings and
// WriteSettings must use the same stems.
QString key(const char* stem, size_t index)
{
    return QLatin1String(stem) + QString::number(index);
}

} // namespace

CustomAdifComposition::CustomAdifComposition()
{
    // Defaults match what ReadSettings puts in for empty entries: the user-specified application
    // tag at fixed index 4, and Remarks at position 2 for each dynamic tag.
    fixedTag[4] = kUserTag;
    dynamicField.fill(QStringLiteral("Remarks"));
    dynamicPos.fill(QStringLiteral("2"));
}

CustomAdifComposition CustomAdifComposition::ReadSettings()
{
    CustomAdifComposition c;
    for (size_t i = 0; i < c.include.size(); ++i)
        c.include[i] = TextToBoolean(GetINIValue(key("Include_", i), kCustomSection));
    for (size_t i = 0; i < c.fixedTag.size(); ++i) {
        c.fixedTag[i] = GetINIValue(key("Fixed_Tag_", i), kCustomSection);
        c.fixedData[i] = GetINIValue(key("Fixed_Data_", i), kCustomSection);
    }
    // The last fixed tag starts as the user-specified application tag.
    if (c.fixedTag[4].isEmpty() || c.fixedTag[4] == QLatin1String("APP_"))
        c.fixedTag[4] = kUserTag;
    for (size_t i = 0; i < c.dynamicTag.size(); ++i) {
        c.dynamicTag[i] = GetINIValue(key("Dynamic_Tag_", i), kCustomSection);
        c.dynamicKey[i] = GetINIValue(key("Dynamic_Data_", i), kCustomSection);
        const QString f = GetINIValue(key("Dy_Fields_", i), kCustomSection);
        // An empty stored field or position falls back to Remarks and "2", the constructor's
        // defaults.
        c.dynamicField[i] = f.isEmpty() ? QStringLiteral("Remarks") : f;
        const QString p = GetINIValue(key("Dy_Pos_", i), kCustomSection);
        c.dynamicPos[i] = p.isEmpty() ? QStringLiteral("2") : p;
    }
    return c;
}

void CustomAdifComposition::WriteSettings() const
{
    // Flags are stored as "1" or "0", which ReadSettings reads back through TextToBoolean.
    for (size_t i = 0; i < include.size(); ++i)
        SetINIValue(include[i] ? QStringLiteral("1") : QStringLiteral("0"), key("Include_", i), kCustomSection);
    for (size_t i = 0; i < fixedTag.size(); ++i) {
        SetINIValue(fixedTag[i], key("Fixed_Tag_", i), kCustomSection);
        SetINIValue(fixedData[i], key("Fixed_Data_", i), kCustomSection);
    }
    for (size_t i = 0; i < dynamicTag.size(); ++i) {
        SetINIValue(dynamicTag[i], key("Dynamic_Tag_", i), kCustomSection);
        SetINIValue(dynamicKey[i], key("Dynamic_Data_", i), kCustomSection);
        SetINIValue(dynamicField[i], key("Dy_Fields_", i), kCustomSection);
        SetINIValue(dynamicPos[i], key("Dy_Pos_", i), kCustomSection);
    }
}

QString CustomAdifSkipReason(const LogRow& row)
{
    return AdifPlaceholderCall(row);
}

QString CustomAdifRecordText(const LogRow& row, const CustomAdifComposition& c, const QString& s)
{
    // Indexes the include flags by the CustomInclude value.
    auto on = [&c](CustomInclude i) { return c.include[size_t(i)]; };
    QString r;
    const QString call = text(row, Callsign);
    // CALL is always written, even when the callsign is empty.
    r += adifField("CALL", call) + s;
    if (on(IncludePfx))
        r += adifField("PFX", WPX(call)) + s;
    if (!at(row, Date).isNull())
        r += adifField("QSO_DATE", FormatADIFDate(StoredQsoDate(at(row, Date)))) + s;
    if (!text(row, STime).isEmpty())
        r += adifField("TIME_ON", CheckValidHHMM(text(row, STime))) + s;
    if (on(IncludeTimeOff) && !text(row, ETime).isEmpty())
        r += adifField("TIME_OFF", CheckValidHHMM(text(row, ETime))) + s;
    // BAND follows whenever a band is stored; FREQ also needs its box ticked.
    if (!at(row, Band).isNull()) {
        const double mhz = at(row, Band).toDouble();
        r += adifField("BAND", GetADIFBand(mhz)) + s;
        if (on(IncludeFrequency))
            r += adifField("FREQ", AdifFrequencyText(mhz)) + s;
    }
    if (on(IncludeMode) && !text(row, Mode).isEmpty()) {
        const ADIFModeInfo m = GetADIFMode(text(row, Mode));
        // A mode without an ADIF equivalent adds nothing, and SUBMODE only ever follows a MODE.
        if (!m.AdifMode.isEmpty()) {
            r += adifField("MODE", m.AdifMode) + s;
            if (!m.AdifSubMode.isEmpty())
                r += adifField("SUBMODE", m.AdifSubMode) + s;
        }
    }
    if (on(IncludeTxPower) && !text(row, Pwr).isEmpty())
        r += adifField("TX_PWR", text(row, Pwr)) + s;
    // Sent and received reports share one pass: each entry names the column, its three include
    // flags and its three tags.
    const struct {
        int col;
        CustomInclude rst, serial, data;
        const char *rstTag, *serialTag, *dataTag;
    } reports[] = {
        {ReportOut, IncludeRstOut, IncludeSerialOut, IncludeSerialDataOut, "RST_SENT", "STX", "STX_STRING"},
        {ReportIn, IncludeRstIn, IncludeSerialIn, IncludeSerialDataIn, "RST_RCVD", "SRX", "SRX_STRING"},
    };
    for (const auto& rep : reports) {
        if (text(row, rep.col).isEmpty())
            continue;
        // Split here without the lock flag.
        const ContestExchange x = SplitExchange(text(row, rep.col));
        if (on(rep.rst))
            r += adifField(rep.rstTag, x.Report) + s;
        // Serial 0 is left out; other serials are zero-padded to at least three digits, 7 giving
        // "007".
        if (on(rep.serial) && x.Serial != 0)
            r += adifField(rep.serialTag, QStringLiteral("%1").arg(qlonglong(x.Serial), 3, 10, QLatin1Char('0'))) + s;
        if (on(rep.data) && !x.Exchange.isEmpty())
            r += adifField(rep.dataTag, x.Exchange) + s;
    }
    const QString remarks = text(row, Remarks);
    if (on(IncludePropMode)) {
        if (!text(row, Prop).isEmpty())
            r += adifField("PROP_MODE", GetADIFPropMode(text(row, Prop))) + s;
        // The satellite field is requested whenever propagation is included, even when Prop is
        // empty.
        r += AdifSatNameField(text(row, Prop), text(row, User), s);
    }
    if (on(IncludeGrid)) {
        const QString grid = CheckValidLocator(remarks);
        if (!grid.isEmpty())
            r += adifField("GRIDSQUARE", grid) + s;
    }
    if (on(IncludeQslInfo)) {
        if (!text(row, QSLIn).isEmpty())
            r += AdifReceivedQslFields(text(row, QSLIn), s);
        const QString out = text(row, QSLOut);
        // An empty sent mark is written as "N".
        r += adifField("QSL_SENT", out.isEmpty() ? QStringLiteral("N") : QSLSentToADIF(out)) + s;
        const QString via = GetQSLVia(remarks);
        if (!via.isEmpty())
            r += adifField("QSL_VIA", via) + s;
    }
    if (on(IncludeIota))
        r += AdifIotaField(remarks, s);
    // US counties come with the county register; until then "US State/County" adds nothing.
    if (on(IncludeDxcc) && !at(row, Code).isNull())
        r += adifField("DXCC", PointDecimal(at(row, Code).toDouble())) + s;
    for (size_t i = 0; i < c.fixedTag.size(); ++i) {
        // A fixed pair is written only when both its tag and its data are set.
        if (!c.fixedTag[i].isEmpty() && !c.fixedData[i].isEmpty())
            r += adifField(c.fixedTag[i], c.fixedData[i]) + s;
    }
    for (size_t i = 0; i < c.dynamicTag.size(); ++i) {
        if (c.dynamicTag[i].isEmpty() || c.dynamicPos[i].isEmpty())
            continue;
        // The field name "User", in any case, reads the user column; any other name reads the
        // remarks.
        const QString source = text(row, c.dynamicField[i].compare(QLatin1String("User"), Qt::CaseInsensitive) == 0 ? User : Remarks);
        bool numeric = false;
        const int n = c.dynamicPos[i].trimmed().toInt(&numeric);
        // With a key, a numeric position picks a word through GetNthWord and a non-numeric one
        // writes nothing. Without a key, only position 0 writes, and it writes the whole source
        // text.
        if (!c.dynamicKey[i].isEmpty()) {
            const QString value = numeric ? GetNthWord(source, c.dynamicKey[i], n) : QString();
            if (!value.isEmpty())
                r += adifField(c.dynamicTag[i], value) + s;
        } else if (numeric && n == 0 && !source.isEmpty()) {
            r += adifField(c.dynamicTag[i], source) + s;
        }
    }
    return r;
}

QString CustomAdifHeaderText(const CustomAdifHeaderInfo& h)
{
    const QString shortVersion = GetProgramVersion(false);
    QStringList lines;
    lines << QStringLiteral("Exported custom ADIF on ") + h.dateText;
    lines << QStringLiteral("Custom -User Modified File");
    lines << QStringLiteral("<PROGRAMID:8>QUORVANE");
    // The length in the tag is counted from the version text, as an ADIF field specifier needs.
    lines << QStringLiteral("<PROGRAMVERSION:") + QString::number(shortVersion.size()) + QLatin1Char('>') + shortVersion;
    lines << QStringLiteral("Quorvane ") + h.currentYear + QStringLiteral("  version ") + GetProgramVersion(true);
    lines << QString();
    // The record count appears only when the data set is ready.
    if (h.dataSetReady)
        lines << QStringLiteral("QSO RECORDS: ") + QString::number(h.records);
    if (!h.stationCallsign.isEmpty())
        lines << QStringLiteral("CALL \t") + h.stationCallsign;
    if (!h.stationLocator.trimmed().isEmpty())
        lines << QStringLiteral("GRIDSQUARE \t") + CheckValidLocator(h.stationLocator.trimmed());
    if (!h.operatorName.isEmpty())
        lines << QStringLiteral("NAME \t") + h.operatorName;
    QString t = lines.join(kCrLf);
    // Each run of three CR LF in a row becomes one.
    t.replace(kCrLf + kCrLf + kCrLf, kCrLf);
    return t;
}

CustomAdifFileWriter::CustomAdifFileWriter(QIODevice& out, const CustomAdifComposition& c, bool unformatted)
    : AdifRecordWriter(out, unformatted), c_(c)
{
}

void CustomAdifFileWriter::header(const QString& headerText, const QString& extraLines)
{
    const bool withHeader = c_.include[IncludeHeader];
    if (withHeader) {
        // The boxes hold the operator's text; every line goes out with CR LF.
        auto lines = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), kCrLf); };
        write(lines(headerText) + kCrLf);
        if (!extraLines.trimmed().isEmpty())
            write(lines(extraLines.trimmed()) + kCrLf);
        write(kCrLf + QStringLiteral("<EOH>") + kCrLf);
    }
    // The trailing CR LF is written unless the output is unformatted and has no header; in that
    // case this method writes nothing at all.
    if (!(unformatted() && !withHeader))
        write(kCrLf);
}

QString CustomAdifFileWriter::skipReason(const LogRow& row) const
{
    return CustomAdifSkipReason(row);
}

QString CustomAdifFileWriter::recordText(const LogRow& row, const QString& separator) const
{
    return CustomAdifRecordText(row, c_, separator);
}

} // namespace qv
