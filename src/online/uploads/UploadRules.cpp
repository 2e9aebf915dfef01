/*
 * Holds one row of rules per service and the checks and field writers built on it. upload in
 * RealTimeUploader asks skippedUploadCall first, then checkUploadData, which applies the log's
 * whole-QSO rule before the service's own report and callsign-length rule. uploadField and the
 * other helpers write the ADIF text of the records.
 */
#include "online/uploads/UploadRules.h"


#include <QRegularExpression>

namespace qv {

namespace {
// uploadRules indexes this array by the service's number, so each row must stand at the position
// of its service.
const UploadRules kRules[] = {
    {UploadService::Eqsl, "eQSL", "mnueQSLRealTimeUpload", "Upload this QSO to eQSL?", "QSO data error",
     "Upload Error", true, true, 1, 13},
    {UploadService::HrdLog, "HRDLog", "mnuHRDLOGRealTimeUpload", "Upload this QSO to HRDLog?", "Error in data",
     "Error in data", true, false, 3, 15},
    {UploadService::QrzLog, "QRZLog", "mnuQRZLOGRealTimeUpload", "Upload this QSO to QRZ Log?", "Error in Data",
     "QRZ Log Error Uploading", false, false, 3, 15},
    {UploadService::HamQth, "HamQTH", "mnuHAMQTHLogRealTimeUpload", "Upload this QSO to HamQTH Log?",
     "Error in data", "Error in data", true, false, 3, 15},
    {UploadService::QslDesk, "QSLDesk", "mnuQSLDeskRealTimeUpload", "Upload this QSO to QSL Desk?",
     "Error in data", "Error in data", true, false, 3, 15},
    {UploadService::ClubLog, "ClubLog", "mnuCLRealTimeUpload", "Upload this QSO to Club Log?", "CL Error in Data",
     "CL Error Uploading", false, true, 3, 15},
};
} // namespace

const UploadRules& uploadRules(UploadService s) { return kRules[int(s)]; }

// The name must match exactly, with case. When nothing matches, *s is left untouched.
bool uploadServiceByName(const QString& name, UploadService* s)
{
    for (const UploadRules& r : kRules)
        if (name == QLatin1String(r.name)) {
            *s = r.service;
            return true;
        }
    return false;
}

bool skippedUploadCall(const QString& callsign)
{
    // "CQ" matches only as the whole call, "TEST" only at the start: "test1" is skipped, "W1TEST"
    // is not, and any call with "STATION" or '?' is skipped.
    return callsign.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0
        || callsign.startsWith(QLatin1String("TEST"), Qt::CaseInsensitive)
        || callsign.contains(QLatin1String("STATION"), Qt::CaseInsensitive) || callsign.contains(QLatin1Char('?'));
}

QsoRuleInput uploadRuleInput(const UploadQso& q)
{
    QsoRuleInput in;
    in.call = q.callsign;
    in.date = q.date;
    in.dateText = q.dateText;
    in.sTime = q.startTime;
    in.eTime = q.endTime;
    in.bandMHz = q.mhz;
    in.bandText = q.bandText;
    in.mode = q.mode;
    return in;
}

UploadDataCheck serviceRequiredFields(UploadService s, const UploadQso& q)
{
    const UploadRules& r = uploadRules(s);
    // Each service checks either the sent or the received report, as its row says. Only the first
    // failed check is reported, and the length counts the trimmed callsign.
    const QString report = r.reportSentChecked ? q.reportSent : q.reportRcvd;
    const int len = int(q.callsign.trimmed().size());
    UploadDataCheck c;
    auto fail = [&](const QString& reason) {
        c.ok = false;
        c.reason = reason;
    };
    const bool eqsl = s == UploadService::Eqsl;
    if (report.trimmed().isEmpty())
        fail(eqsl ? QStringLiteral("Report Empty") : QStringLiteral("Rpt:") + report);
    else if (len > r.maxCall)
        fail(eqsl ? QStringLiteral("Callsign Too Long") : QStringLiteral("Len. >Call:") + QString::number(len));
    else if (len < r.minCall)
        fail(QStringLiteral("Len. <Call:") + QString::number(len));
    return c;
}

UploadDataCheck checkUploadData(UploadService s, const UploadQso& q)
{
    UploadDataCheck c;
    // What the log would refuse is never sent, and what it stores is held back
    // only by what the service itself asks for.
    const QsoRuleVerdict verdict = CheckWholeQso(uploadRuleInput(q));
    // The service's own fields are checked only when the whole QSO passes the log's rule.
    if (!verdict.whole()) {
        c.ok = false;
        c.reason = verdict.words;
    } else {
        c = serviceRequiredFields(s, q);
    }
    if (c.ok)
        return c;
    // Only eQSL, QRZ Log and Club Log get an error-log label. For the others it stays empty, and
    // upload logs nothing for them.
    if (s == UploadService::Eqsl)
        c.logLabel = QStringLiteral("LOGFORM_Sub_ProcesseQSLData-") + q.callsign.trimmed() + QLatin1Char('-') + c.reason;
    else if (s == UploadService::QrzLog)
        c.logLabel = QStringLiteral("LOGFORM_Sub_ProcessQRZLogUpload_DataError:") + c.reason;
    else if (s == UploadService::ClubLog)
        c.logLabel = QStringLiteral("LOGFORM_Sub_ProcessCLUpload_dataerror_key= ") + c.reason;
    return c;
}

QString uploadField(const QString& name, const QString& value)
{
    QString v;
    v.reserve(value.size());
    for (QChar ch : value)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f)
            v += ch;
    // The length counts what is left after control characters are dropped and the value is
    // trimmed: "CALL" with " k1abc " gives "<CALL:5>k1abc".
    v = v.trimmed();
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(v.size()) + QLatin1Char('>') + v;
}

QString uploadFreqText(double mhz)
{
    // Up to 15 significant digits with trailing zeros dropped, so 14.074 gives "14.074"; any comma
    // is turned into a point.
    QString t = QString::number(mhz, 'g', 15);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QString uploadIotaReference(const QString& text)
{
    // A continent code, an optional dash or space, then three digits. Only the first match counts:
    // "eu 005" gives "EU-005", and no match gives an empty string.
    static const QRegularExpression re(QStringLiteral("\\b(AF|AN|AS|EU|NA|OC|SA)[- ]?(\\d{3})\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return m.captured(1).toUpper() + QLatin1Char('-') + m.captured(2);
}

} // namespace qv
