/*
 * Turns log rows into ADIF text and writes it to a device in Windows-1252. Free functions build
 * the pieces: the frequency, the received-QSL fields, IOTA, the satellite name, the header, and
 * the record text of one row. AdifRecordWriter::add first tests each row against the stored-row
 * rule and then against the subclass's skipReason. A refused row goes to skipped_ and nothing is
 * written; an accepted row has any columns Windows-1252 cannot hold noted in replaced_, and then
 * its record and "<EOR>" are written. AdifFileWriter supplies the full export's tests and record
 * text, and it writes the header only in the formatted file.
 */
#include "exchange/AdifExport.h"
#include "exchange/LogRowFields.h"
#include "exchange/StoredRowRule.h"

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
#include "settings/Cp1252Fits.h"
#include "platform/LineEnds.h"

#include <QIODevice>

namespace qv {

namespace {

using namespace logrow;

} // namespace

QString AdifFrequencyText(double mhz)
{
    // The log keeps the frequency as a single-precision number: written whole,
    // with at least three decimals ("14.000", "144.37175"), so a file read back
    // gives the frequency the log held.
    return WARCBandText(SingleDecimal(mhz, 3));
}

QString AdifReceivedQslFields(const QString& in, const QString& s)
{
    QString r;
    const QSLReceivedFlags flags = GetQSLReceivedFlags(in);
    // QSL_RCVD and its via fields depend on the mark converting to "Y"; the LoTW and eQSL fields
    // below are tested apart from it, so they can appear without QSL_RCVD.
    if (QSLSentToADIF(in) == QLatin1String("Y")) {
        r += adifField("QSL_RCVD", QStringLiteral("Y")) + s;
        if (flags.BureauReceived)
            r += adifField("QSL_RCVD_VIA", QStringLiteral("B")) + s;
        if (flags.DirectReceived)
            r += adifField("QSL_RCVD_VIA", QStringLiteral("D")) + s;
    }
    if (flags.LoTWReceived)
        r += adifField("LOTW_QSL_RCVD", QStringLiteral("Y")) + s;
    if (flags.EQSLReceived)
        r += adifField("EQSL_QSL_RCVD", QStringLiteral("Y")) + s;
    return r;
}

QString AdifIotaField(const QString& remarks, const QString& s)
{
    const QString iota = CheckValidIOTA(remarks);
    // A hyphen goes in after the first two characters: a reference returned as "EU005" goes out as
    // "EU-005".
    return iota.isEmpty() ? QString() : adifField("IOTA", iota.left(2) + QLatin1Char('-') + iota.mid(2)) + s;
}

QString AdifSatNameField(const QString& prop, const QString& user, const QString& s)
{
    // The match ignores case, so "sat" or "Sat" also counts as a satellite QSO.
    if (prop.compare(QLatin1String("SAT"), Qt::CaseInsensitive) != 0)
        return {};
    const QString sat = GetADIFSatName(user);
    return sat.isEmpty() ? QString() : adifField("SAT_NAME", sat) + s;
}

QString AdifSkipReason(const LogRow& row, bool includeEmptyReports)
{
    // The report test comes first, so a row with no ReportOut gets that reason even when its
    // callsign is also a placeholder.
    if (!includeEmptyReports && text(row, ReportOut).isEmpty())
        return QStringLiteral(" No ReportOut (opt. disabled)");
    return AdifPlaceholderCall(row);
}

QString AdifPlaceholderCall(const LogRow& row)
{
    // Whole by the rule, but no station worked: a "CQ" or a test entry.
    const QString c = text(row, Callsign);
    // "CQ" must match the whole call, but "TEST" may appear anywhere, so "DL1TEST" is refused;
    // "K1" and an empty call fail the length test.
    if (c.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0 || c.contains(QLatin1String("TEST"), Qt::CaseInsensitive) ||
        c.size() < 3)
        return QStringLiteral(" Invalid Callsign");
    return {};
}

QString AdifRecordText(const LogRow& row, const QString& s)
{
    QString r;
    // Callsigns go out in capitals, however the log holds them.
    const QString call = text(row, Callsign).toUpper();
    r += adifField("CALL", call) + s;
    r += adifField("PFX", WPX(call)) + s;
    r += adifField("QSO_DATE", FormatADIFDate(StoredQsoDate(at(row, Date)))) + s;
    // Only a null time is left out; a time that is present is passed through CheckValidHHMM before
    // it is written.
    if (!at(row, STime).isNull())
        r += adifField("TIME_ON", CheckValidHHMM(text(row, STime))) + s;
    if (!at(row, ETime).isNull())
        r += adifField("TIME_OFF", CheckValidHHMM(text(row, ETime))) + s;
    if (!at(row, Band).isNull()) {
        // The Band column holds the frequency in MHz, and both FREQ and BAND are derived from that
        // one number.
        const double mhz = at(row, Band).toDouble();
        r += adifField("FREQ", AdifFrequencyText(mhz)) + s;
        r += adifField("BAND", GetADIFBand(mhz)) + s;
    }
    if (!at(row, Mode).isNull()) {
        const ADIFModeInfo m = GetADIFMode(text(row, Mode));
        // MODE and SUBMODE appear only when the log's mode has an ADIF mapping, while
        // APP_QVNE_MODE always keeps the log's own text.
        if (!m.AdifMode.isEmpty()) {
            r += adifField("MODE", m.AdifMode) + s;
            if (!m.AdifSubMode.isEmpty())
                r += adifField("SUBMODE", m.AdifSubMode) + s;
        }
        r += adifField("APP_QVNE_MODE", text(row, Mode)) + s;
    }
    if (!at(row, Pwr).isNull())
        r += adifField("TX_PWR", text(row, Pwr)) + s;
    // The sent and received reports follow the same rules, so one table drives both: the column to
    // read and its three ADIF field names.
    const struct {
        int col;
        const char *rst, *serial, *exchange;
    } reports[] = {{ReportOut, "RST_SENT", "STX", "STX_STRING"}, {ReportIn, "RST_RCVD", "SRX", "SRX_STRING"}};
    for (const auto& rep : reports) {
        if (at(row, rep.col).isNull())
            continue;
        const ContestExchange x = SplitExchange(text(row, rep.col));
        r += adifField(rep.rst, x.Report) + s;
        // A serial of 0 means there is none. Others are padded to three digits: 7 becomes "007",
        // and 1234 stays "1234".
        if (x.Serial != 0)
            r += adifField(rep.serial, QStringLiteral("%1").arg(qlonglong(x.Serial), 3, 10, QLatin1Char('0'))) + s;
        if (!x.Exchange.isEmpty())
            r += adifField(rep.exchange, x.Exchange) + s;
    }
    // The remarks text is read once; the grid, QSL via and IOTA fields below are all parsed out of
    // it rather than taken from columns of their own.
    const QString remarks = text(row, Remarks);
    if (!at(row, Remarks).isNull())
        r += adifField("APP_QVNE_REMARKS", remarks);
    if (!at(row, Prop).isNull())
        r += adifField("PROP_MODE", GetADIFPropMode(text(row, Prop))) + s;
    const QString grid = CheckValidLocator(remarks);
    if (!grid.isEmpty())
        r += adifField("GRIDSQUARE", grid) + s;
    if (!at(row, User).isNull())
        r += adifField("COMMENT", text(row, User));
    if (!at(row, QSLIn).isNull()) {
        const QString in = text(row, QSLIn);
        r += AdifReceivedQslFields(in, s);
        r += adifField("APP_QVNE_QSLIN", in) + s;
    }
    if (!at(row, QSLOut).isNull()) {
        r += adifField("QSL_SENT", QSLSentToADIF(text(row, QSLOut))) + s;
        r += adifField("APP_QVNE_QSLOUT", text(row, QSLOut)) + s;
    }
    const QString via = GetQSLVia(remarks);
    if (!via.isEmpty())
        r += adifField("QSL_VIA", via) + s;
    r += AdifIotaField(remarks, s);
    // US counties come with the county register; until then no CNTY or STATE.
    r += AdifSatNameField(text(row, Prop), text(row, User), s);
    // The entity code is read as a number and written through PointDecimal.
    if (!at(row, Code).isNull())
        r += adifField("DXCC", PointDecimal(at(row, Code).toDouble()));
    return r;
}

QString AdifHeaderText(const AdifHeaderInfo& h)
{
    // PROGRAMVERSION carries the length of the short version string, since ADIF fields state their
    // length in characters.
    const QString shortVersion = GetProgramVersion(false);
    QString t;
    t += (h.fromSearch ? QStringLiteral("EXPORTED LOG SEARCH ADIF FORMAT on ") : QStringLiteral("EXPORTED LOG ADIF FORMAT on ")) +
         h.dateText + kCrLf;
    t += QStringLiteral("ID_QUORVANE") + kCrLf;
    t += QStringLiteral("<PROGRAMID:8>QUORVANE") + kCrLf;
    t += QStringLiteral("<PROGRAMVERSION:") + QString::number(shortVersion.size()) + QLatin1Char('>') + shortVersion + kCrLf;
    t += QStringLiteral("Quorvane ") + h.currentYear + QStringLiteral("  version ") + GetProgramVersion(true) + kCrLf;
    t += QStringLiteral("File: ") + h.databasePath + kCrLf;
    t += QStringLiteral("LogName: ") + h.tableLabel + kCrLf;
    // The count is the caller's h.records, not the number of rows written later, which can be
    // smaller after skips.
    t += kCrLf + QStringLiteral("RECORDS: ") + QString::number(h.records) + kCrLf + kCrLf;
    if (!h.stationCallsign.isEmpty())
        t += QStringLiteral("CALL ") + h.stationCallsign + kCrLf;
    // The locator is trimmed before both the empty test and the check, so a value of blanks alone
    // writes no GRIDSQUARE line.
    if (!h.stationLocator.trimmed().isEmpty())
        t += QStringLiteral("GRIDSQUARE ") + CheckValidLocator(h.stationLocator.trimmed()) + kCrLf;
    if (!h.operatorName.isEmpty())
        t += QStringLiteral("NAME ") + h.operatorName + kCrLf;
    t += kCrLf + QStringLiteral("<EOH>") + kCrLf + kCrLf;
    return t;
}

AdifRecordWriter::AdifRecordWriter(QIODevice& out, bool unformatted) : out_(out), unformatted_(unformatted) {}

void AdifRecordWriter::write(const QString& text)
{
    // After the first failure every later write is dropped, so error() reports the first fault. A
    // short write counts as a failure.
    if (!error_.isEmpty())
        return;
    const QByteArray bytes = toCp1252(text);
    if (out_.write(bytes) != bytes.size())
        error_ = out_.errorString();
}

QString ColumnsOutsideCp1252(const LogRow& row)
{
    // The names must stay in column order, because the index c is also the column passed to at().
    // Only values held as strings are checked.
    static const char* const names[] = {"Callsign", "Date",    "STime",  "ETime",  "Band", "Mode",
                                        "Pwr",      "ReportOut", "ReportIn", "Remarks", "User", "QSLIn",
                                        "QSLOut",   "Prop",    "Code"};
    QStringList out;
    for (int c = 0; c < int(std::size(names)); ++c) {
        const QVariant v = at(row, c);
        if (v.typeId() == QMetaType::QString && !fitsCp1252(v.toString()))
            out << QLatin1String(names[c]);
    }
    return out.join(QStringLiteral(", "));
}

bool AdifRecordWriter::add(const LogRow& row)
{
    // Every ADIF export asks the log's rule first: a row that is not a whole
    // QSO is listed in the rule's words and never written half.
    QString reason = CheckStoredRow(row).words;
    if (reason.isEmpty())
        reason = skipReason(row);
    if (!reason.isEmpty()) {
        skipped_.push_back(SkippedRow(row, reason));
        return false;
    }
    // ADIF files of this program are Windows-1252: a character it cannot hold
    // is written as "?", and the QSO is listed so the operator knows.
    if (const QString columns = ColumnsOutsideCp1252(row); !columns.isEmpty())
        replaced_.push_back({text(row, Callsign) + QStringLiteral("\t\t Characters written as ? in ") + columns,
                             at(row, QSONo)});
    // The count rises before the write, so a row whose write failed on the device still counts as
    // exported.
    ++exported_;
    // The unformatted file has no Tab separators and no blank lines between records, so its
    // records follow one another directly.
    write(recordText(row, unformatted_ ? QString() : QStringLiteral("\t")) + QStringLiteral("<EOR>") +
          (unformatted_ ? QString() : kCrLf + kCrLf));
    return true;
}

AdifFileWriter::AdifFileWriter(QIODevice& out, bool unformatted, bool includeEmptyReports)
    : AdifRecordWriter(out, unformatted), includeEmpty_(includeEmptyReports)
{
}

void AdifFileWriter::header(const AdifHeaderInfo& info)
{
    // The unformatted file has no header at all and starts directly with its first record.
    if (!unformatted())
        write(AdifHeaderText(info));
}

QString AdifFileWriter::skipReason(const LogRow& row) const
{
    return AdifSkipReason(row, includeEmpty_);
}

QString AdifFileWriter::recordText(const LogRow& row, const QString& separator) const
{
    return AdifRecordText(row, separator);
}

} // namespace qv
