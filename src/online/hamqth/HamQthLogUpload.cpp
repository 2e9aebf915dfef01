/*
 * Builds HamQTH's ADIF record and the form POST that sends it in real time, and reads the
 * plain-text reply. The record goes as the "adif" form field beside the account's callsign and
 * password. Because formBody percent-encodes each value, the record's "<", ":" and "&" arrive as
 * written.
 */
#include "online/hamqth/HamQthLogUpload.h"

#include "online/encode/WebEncodings.h"
#include "online/uploads/ReplyText.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString hamQthLogRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    QString r = uploadQsoFields(q, QStringLiteral("Band"));
    r += uploadReportFields(q);
    r += uploadField(QStringLiteral("STATION_CALLSIGN"), ctx.hamQthCallsign);
    // DXCC is the QSO's code rounded to a whole number; for example, "291.0" gives 291 and an
    // empty code gives 0.
    r += uploadField(QStringLiteral("DXCC"), QString::number(qRound(q.code.trimmed().toDouble())));
    return r + QStringLiteral("<EOR>");
}

HttpRequest hamQthLogRequest(const QString& record, const UploadAccounts& a)
{
    HttpRequest r;
    r.url = QUrl(a.hamQthUrl.toString() + QStringLiteral("/qso_realtime.php"));
    r.addHeader("Content-Type", "application/x-www-form-urlencoded");
    r.body = formBody({{QStringLiteral("u"), a.hamQthCallsign},
                       {QStringLiteral("p"), a.hamQthPassword},
                       {QStringLiteral("c"), a.stationCallsign},
                       {QStringLiteral("adif"), record},
                       {QStringLiteral("prg"), QStringLiteral("Quorvane")},
                       {QStringLiteral("cmd"), QStringLiteral("insert")}});
    return r;
}

UploadOutcome ParseHamQTHLogResult(const QString& reply)
{
    UploadOutcome o;
    o.setCaption = true;
    QString line;
    if (reply.contains(QLatin1String("QSO Inserted"), Qt::CaseInsensitive)) {
        line = QStringLiteral("Uploaded to HamQTH Log");
        o.accepted = true;
    } else if (reply.contains(QLatin1String("QSO Already exists"), Qt::CaseInsensitive)) {
        line = QStringLiteral("Dup. Upload to HamQTH Log");
        o.accepted = true;
    } else {
        // HamQTH says what went wrong in a short text; an empty reply or a
        // web page is no answer of its own.
        o.understood = !reply.trimmed().isEmpty() && !looksLikeWebPage(reply);
        line = QStringLiteral("Unidentified Problem");
        o.messageBox = reply;
    }
    // In every case the raw reply follows the line after a blank line.
    o.caption = line + QStringLiteral("\r\n\r\n") + reply;
    return o;
}

} // namespace qv
