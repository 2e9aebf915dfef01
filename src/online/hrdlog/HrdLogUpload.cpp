/*
 * Builds HRDLog's ADIF record and form POST, and reads the XML reply by the number in its "insert"
 * element. That number picks both the caption and the message-box text, and decides whether the
 * QSO counts as accepted.
 */
#include "online/hrdlog/HrdLogUpload.h"

#include "online/callbooks/XmlTag.h"
#include "online/encode/WebEncodings.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString hrdLogRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    QString r = uploadQsoFields(q, QStringLiteral("Band"));
    r += uploadReportFields(q);
    r += uploadField(QStringLiteral("COMMENT"), q.remarks);
    r += uploadField(QStringLiteral("STATION_CALLSIGN"),
                     ctx.stationCallsign.isEmpty() ? ctx.operatorCallsign : ctx.stationCallsign);
    r += uploadField(QStringLiteral("DXCC"), QString::number(qRound(q.code.trimmed().toDouble())));
    return r + QStringLiteral("<EOR>");
}

HttpRequest hrdLogRequest(const QString& record, const UploadAccounts& a)
{
    HttpRequest r;
    r.url = QUrl(a.hrdLogUrl.toString() + QStringLiteral("/newentry.aspx"));
    r.addHeader("Content-Type", "application/x-www-form-urlencoded");
    r.body = formBody({{QStringLiteral("callsign"), a.hrdLogCallsign},
                       {QStringLiteral("code"), a.hrdLogCode},
                       {QStringLiteral("app"), QStringLiteral("Quorvane v") + a.programVersion},
                       {QStringLiteral("ADIFData"), record}});
    return r;
}

UploadOutcome ParseHRDLogXML(const QString& reply, bool promptOn)
{
    // Any value other than "1", "2" or "3" falls through to the unexpected-error texts.
    const QString value = XMLParseTag(QStringLiteral("insert"), reply);
    QString box, line;
    if (value == QLatin1String("1")) {
        line = QStringLiteral("HRDLog: QSO Uploaded");
    } else if (value == QLatin1String("2")) {
        box = QStringLiteral("HRDLog: QSO NOT uploaded Suspected duplicate");
        line = QStringLiteral("HRDLog: QSO dup. NOT Uploaded");
    } else if (value == QLatin1String("3")) {
        box = QStringLiteral("HRDLog: QSO NOT uploaded; incorrect Callsign or Upload Code");
        line = QStringLiteral("Error: Callsign or Code");
    } else {
        box = QStringLiteral("HRDLog: Upload failed; Unexpected error");
        line = QStringLiteral("HRDLog: QSO Upload failed");
    }
    UploadOutcome o;
    o.setCaption = true;
    // The raw value follows the line; for example, "HRDLog: QSO Uploaded", a blank line, then "1".
    o.caption = line + QStringLiteral("\r\n\r\n") + value;
    // HRDLog answers in XML: <insert> with a number, or <error> on failure.
    o.understood = reply.contains(QLatin1String("<insert>"), Qt::CaseInsensitive)
        || reply.contains(QLatin1String("<error>"), Qt::CaseInsensitive);
    // "2", a suspected duplicate, counts as accepted even though HRDLog did not upload it.
    o.accepted = value == QLatin1String("1") || value == QLatin1String("2");
    // With the prompt on, "1" sets an empty box, because box was never filled for it.
    if (promptOn)
        o.messageBox = box;
    return o;
}

} // namespace qv
