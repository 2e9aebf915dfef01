/*
 * Writes the eQSL and Club Log ADIF exports. OnlineAdifHeaderText builds the header lines for each
 * export kind, and EqslRecordText and ClubLogRecordText turn one log row into its fields.
 * OnlineAdifWriter plugs them into the AdifRecordWriter base: its header is written only when the
 * output is formatted, skipReason hands AdifSkipReason the includeEmptyReports option, and
 * recordText notes each row's QSONo in written_, so that the caller can mark as sent only the QSOs
 * whose text was built. Each field written here is followed by the separator passed in.
 */
#include "exchange/OnlineAdifWriters.h"

#include "callsign/Locator.h"
#include "convert/AdifField.h"
#include "convert/BandPlans.h"
#include "convert/ContestText.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/Satellites.h"
#include "convert/SystemInfo.h"
#include "exchange/LogRowFields.h"
#include "platform/LineEnds.h"

#include <QIODevice>

namespace qv {

namespace {

using namespace logrow;

// A row with no mode gives nothing; otherwise MODE and SUBMODE are each written only when
// GetADIFMode gives them a value.
QString modeFields(const LogRow& row, const QString& s)
{
    if (at(row, Mode).isNull())
        return {};
    const ADIFModeInfo m = GetADIFMode(text(row, Mode));
    QString r;
    if (!m.AdifMode.isEmpty())
        r += adifField("MODE", m.AdifMode) + s;
    if (!m.AdifSubMode.isEmpty())
        r += adifField("SUBMODE", m.AdifSubMode) + s;
    return r;
}

// The DXCC field comes from the row's Code, and only when includeEntityCodes is on and Code has a
// value.
QString entityField(const LogRow& row, const OnlineAdifOptions& o, const QString& s)
{
    if (!o.includeEntityCodes || at(row, Code).isNull())
        return {};
    return adifField("DXCC", PointDecimal(at(row, Code).toDouble())) + s;
}

} // namespace

QString OnlineAdifHeaderText(const OnlineAdifHeader& h)
{
    QString t;
    switch (h.kind) {
    case OnlineExportKind::Eqsl:
        t += QStringLiteral("EXPORTED SPECIAL ADIF FORMAT FOR e-QSL on ") + h.dateText + kCrLf;
        break;
    case OnlineExportKind::EqslTagged:
        t += QStringLiteral("EXPORTED ADIF TAGGED QSO's FOR e-QSL on ") + h.dateText + kCrLf;
        break;
    case OnlineExportKind::ClubLog:
        t += QStringLiteral("EXPORTED ADIF LOG FOR 'ClubLog' on ") + h.dateText + kCrLf;
        break;
    case OnlineExportKind::Full:
        t += QStringLiteral("EXPORTED LOG ADIF FORMAT on ") + h.dateText + kCrLf + QStringLiteral("ID_QUORVANE") + kCrLf;
        break;
    }
    const QString shortVersion = GetProgramVersion(false);
    t += QStringLiteral("<PROGRAMID:8>QUORVANE") + kCrLf;
    // The tag's length is the short version's character count: a short version of 4 characters
    // gives <PROGRAMVERSION:4> followed by those characters.
    t += QStringLiteral("<PROGRAMVERSION:") + QString::number(shortVersion.size()) + QLatin1Char('>') + shortVersion + kCrLf;
    t += QStringLiteral("Quorvane ") + h.currentYear + QStringLiteral("  version ") + GetProgramVersion(true) + kCrLf;
    t += QStringLiteral("File: ") + h.databasePath + kCrLf;
    t += QStringLiteral("LogName: ") + h.tableLabel + kCrLf + kCrLf;
    if (!h.stationCallsign.isEmpty())
        t += QStringLiteral("CALL ") + h.stationCallsign + kCrLf;
    // The grid and name lines are written only for the ClubLog and Full kinds, and each only when
    // its value is not empty.
    if (h.kind == OnlineExportKind::ClubLog || h.kind == OnlineExportKind::Full) {
        if (!h.stationLocator.isEmpty())
            t += QStringLiteral("GRIDSQUARE ") + CheckValidLocator(h.stationLocator.trimmed()) + kCrLf;
        if (!h.operatorName.isEmpty())
            t += QStringLiteral("NAME ") + h.operatorName + kCrLf;
    }
    t += kCrLf + QStringLiteral("<EOH>") + kCrLf + kCrLf;
    return t;
}

QString EqslRecordText(const LogRow& row, const OnlineAdifOptions& o, const QString& s)
{
    QString r;
    // The eQSL record gets the callsign trimmed and cut to its first 13 characters; an empty one
    // writes no CALL.
    const QString call = text(row, Callsign).trimmed().left(13);
    if (!call.isEmpty())
        r += adifField("CALL", call) + s;
    if (!at(row, Date).isNull())
        r += adifField("QSO_DATE", FormatADIFDate(StoredQsoDate(at(row, Date)))) + s;
    const QString time = CheckValidHHMM(text(row, STime));
    if (!time.isEmpty())
        r += adifField("TIME_ON", time) + s;
    // BAND is left out when GetADIFBand gives no band for the value; the Club Log record writes it
    // whatever GetADIFBand returns.
    if (!at(row, Band).isNull()) {
        const QString band = GetADIFBand(at(row, Band).toDouble());
        if (!band.isEmpty())
            r += adifField("BAND", band) + s;
    }
    r += modeFields(row, s);
    const QString report = text(row, ReportOut).trimmed();
    // With includeEmptyReports on, an empty RST_SENT is still written; a report keeps at most 8
    // characters.
    if (!report.isEmpty() || o.includeEmptyReports)
        r += adifField("RST_SENT", report.left(8)) + s;
    r += entityField(row, o, s);
    const QString station = o.stationCallsign.trimmed();
    if (o.eqslStationAccounts && !station.isEmpty())
        r += adifField("APP_EQSL_QTH_NICKNAME", station) + s;
    return r;
}

QString ClubLogRecordText(const LogRow& row, const OnlineAdifOptions& o, const QString& s)
{
    QString r;
    if (!at(row, Callsign).isNull())
        r += adifField("CALL", text(row, Callsign)) + s;
    if (!at(row, Date).isNull())
        r += adifField("QSO_DATE", FormatADIFDate(StoredQsoDate(at(row, Date)))) + s;
    if (!at(row, STime).isNull())
        r += adifField("TIME_ON", CheckValidHHMM(text(row, STime))) + s;
    if (!at(row, Band).isNull())
        r += adifField("BAND", GetADIFBand(at(row, Band).toDouble())) + s;
    r += modeFields(row, s);
    // A Prop value adds PROP_MODE and whatever AdifSatNameField makes of Prop together with the
    // User column.
    if (!at(row, Prop).isNull()) {
        r += adifField("PROP_MODE", GetADIFPropMode(text(row, Prop))) + s;
        r += AdifSatNameField(text(row, Prop), text(row, User), s);
    }
    if (!at(row, QSLIn).isNull())
        r += AdifReceivedQslFields(text(row, QSLIn), s);
    if (!at(row, Remarks).isNull()) {
        // The Remarks column is read as a grid: GRIDSQUARE is written only when CheckValidLocator
        // finds one in it.
        const QString grid = CheckValidLocator(text(row, Remarks));
        if (!grid.isEmpty())
            r += adifField("GRIDSQUARE", grid) + s;
    }
    r += entityField(row, o, s);
    return r;
}

OnlineAdifWriter::OnlineAdifWriter(QIODevice& out, OnlineExportKind kind, OnlineAdifOptions options)
    : AdifRecordWriter(out, options.unformatted), kind_(kind), o_(std::move(options))
{
}

void OnlineAdifWriter::header(const OnlineAdifHeader& info)
{
    if (!unformatted())
        write(OnlineAdifHeaderText(info));
}

QString OnlineAdifWriter::skipReason(const LogRow& row) const
{
    // eQSL and Club Log match a QSO by its time, band and mode: the log's
    // rule, asked before this, holds back a row without one of them.
    return AdifSkipReason(row, o_.includeEmptyReports);
}

QString OnlineAdifWriter::recordText(const LogRow& row, const QString& separator) const
{
    // written_ is mutable so that this const override can collect the QSONo; a row counts as
    // written once its text is asked for.
    written_ << at(row, QSONo);
    // Every kind other than ClubLog, Full included, takes the eQSL record.
    return kind_ == OnlineExportKind::ClubLog ? ClubLogRecordText(row, o_, separator)
                                              : EqslRecordText(row, o_, separator);
}

} // namespace qv
