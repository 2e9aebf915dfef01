/*
 * Builds one QSO upload to QRZ Logbook in three steps: the ADIF record string, a URL-encoded form
 * POST that carries it with the key and the INSERT action, and the reading of the reply text into
 * an UploadOutcome. Nothing is shared between the functions. The record from qrzLogRecord is what
 * qrzLogRequest sends, and parseQRZlogResult reads what comes back.
 */
#include "online/qrzlog/QrzLogUpload.h"

#include "convert/QslMarks.h"
#include "online/encode/WebEncodings.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString qrzLogRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    QString r = uploadQsoFields(q, QStringLiteral("Band"));
    r += uploadField(QStringLiteral("RST_SENT"), q.reportSent);
    // Only the first three characters are sent, so "59+10" becomes "59+".
    r += uploadField(QStringLiteral("RST_RCVD"), q.reportRcvd.left(3));
    r += uploadField(QStringLiteral("QSL_RCVD"), QSLSentToADIF(q.qslIn));
    r += uploadField(QStringLiteral("QSL_SENT"), QSLSentToADIF(q.qslOut));
    r += uploadField(QStringLiteral("DXCC"), q.code);
    r += uploadField(QStringLiteral("STATION_CALLSIGN"),
                     ctx.stationCallsign.isEmpty() ? ctx.qrzLogCallsign : ctx.operatorCallsign);
    return r + QStringLiteral("<EOR>");
}

HttpRequest qrzLogRequest(const QString& record, const UploadAccounts& a)
{
    HttpRequest r;
    r.url = QUrl(a.qrzLogUrl.toString() + QStringLiteral("/api"));
    r.addHeader("Content-Type", "application/x-www-form-urlencoded");
    r.body = formBody({{QStringLiteral("KEY"), a.qrzLogKey},
                       {QStringLiteral("ACTION"), QStringLiteral("INSERT")},
                       {QStringLiteral("ADIF"), record}});
    return r;
}

UploadOutcome parseQRZlogResult(const QString& reply)
{
    UploadOutcome o;
    o.setCaption = true;
    // Every QRZ Logbook answer is a form text with RESULT=OK, REPLACE, FAIL or AUTH.
    o.understood = reply.contains(QLatin1String("RESULT="), Qt::CaseInsensitive);
    // An empty reply is not shown to the operator and is not marked as understood.
    if (reply.isEmpty()) {
        o.show = false;
        o.caption = QStringLiteral("error: Upload unsuccessful");
        return o;
    }
    // OK is tested before REPLACE. Any other text, including a failure, goes whole into the
    // message box and is not accepted.
    if (reply.contains(QLatin1String("Result=OK"), Qt::CaseInsensitive)) {
        o.caption = QStringLiteral("QRZ Log upload success");
        o.accepted = true;
    } else if (reply.contains(QLatin1String("Result=REPLACE"), Qt::CaseInsensitive)) {
        // The QSO was there already and was replaced by this one: taken.
        o.caption = QStringLiteral("QRZ Log upload success (replaced)");
        o.accepted = true;
    } else {
        o.messageBox = reply;
        o.caption = QStringLiteral("QRZ Log Error");
    }
    return o;
}

} // namespace qv
