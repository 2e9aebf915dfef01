#include "online/uploads/UploadRules.h"

#include "convert/ContestText.h"
#include "convert/ModeConversions.h"

#include <QRegularExpression>

namespace qv {

namespace {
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
    return callsign.compare(QLatin1String("CQ"), Qt::CaseInsensitive) == 0
        || callsign.startsWith(QLatin1String("TEST"), Qt::CaseInsensitive)
        || callsign.contains(QLatin1String("STATION"), Qt::CaseInsensitive) || callsign.contains(QLatin1Char('?'));
}

UploadDataCheck checkUploadData(UploadService s, const UploadQso& q)
{
    const UploadRules& r = uploadRules(s);
    const QString call = q.callsign.trimmed();
    const QString report = r.reportSentChecked ? q.reportSent : q.reportRcvd;
    const bool modeOk = !GetADIFMode(q.mode.trimmed()).AdifMode.isEmpty();
    const int len = int(call.size());
    UploadDataCheck c;
    auto fail = [&](const QString& reason) {
        c.ok = false;
        c.reason = reason;
    };
    if (s == UploadService::Eqsl) {
        if (call.isEmpty())
            fail(QStringLiteral("Invalid Callsign"));
        else if (CheckValidHHMM(q.startTime).isEmpty())
            fail(QStringLiteral("Invalid Time"));
        else if (!modeOk)
            fail(QStringLiteral("Invalid Mode: ") + q.mode);
        else if (report.trimmed().isEmpty())
            fail(QStringLiteral("Report Empty"));
        else if (len > r.maxCall)
            fail(QStringLiteral("Callsign Too Long"));
        if (!c.ok)
            c.logLabel = QStringLiteral("LOGFORM_Sub_ProcesseQSLData-") + call + QLatin1Char('-') + c.reason;
        return c;
    }
    if (call.isEmpty())
        fail(QStringLiteral("Call:") + call);
    else if (CheckValidHHMM(q.startTime).isEmpty())
        fail(QStringLiteral("Time:") + q.startTime);
    else if (!modeOk)
        fail(s == UploadService::ClubLog ? QStringLiteral("No_Mode:") + q.mode : QString());
    else if (report.trimmed().isEmpty())
        fail(QStringLiteral("Rpt:") + report);
    else if (len > r.maxCall)
        fail(QStringLiteral("Len. >Call:") + QString::number(len));
    else if (len < r.minCall)
        fail(QStringLiteral("Len. <Call:") + QString::number(len));
    if (!c.ok) {
        if (s == UploadService::QrzLog)
            c.logLabel = QStringLiteral("LOGFORM_Sub_ProcessQRZLogUpload_DataError:") + c.reason;
        else if (s == UploadService::ClubLog)
            c.logLabel = QStringLiteral("LOGFORM_Sub_ProcessCLUpload_dataerror_key= ") + c.reason;
    }
    return c;
}

QString uploadField(const QString& name, const QString& value)
{
    QString v;
    v.reserve(value.size());
    for (QChar ch : value)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7f)
            v += ch;
    v = v.trimmed();
    return QLatin1Char('<') + name + QLatin1Char(':') + QString::number(v.size()) + QLatin1Char('>') + v;
}

QString uploadFreqText(double mhz)
{
    QString t = QString::number(mhz, 'g', 15);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

QString uploadIotaReference(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("\\b(AF|AN|AS|EU|NA|OC|SA)[- ]?(\\d{3})\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    return m.captured(1).toUpper() + QLatin1Char('-') + m.captured(2);
}

} // namespace qv
