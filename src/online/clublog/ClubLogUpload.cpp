/*
 * Builds one QSO's ADIF record for Club Log's real-time upload and wraps it in a multipart POST
 * with the account fields. It also reads Club Log's short reply into an UploadOutcome. The record
 * ends with <EOR>. The reply is trimmed, stripped of line ends and matched whole, case ignored,
 * against a small table of known answers. Any other non-empty text is an error, and its caption is
 * coloured red.
 */
#include "online/clublog/ClubLogUpload.h"

#include "convert/QslMarks.h"
#include "online/uploads/Multipart.h"
#include "online/uploads/ReplyText.h"

#include <string_view>
#include "online/uploads/UploadRules.h"

namespace qv {

QString clubLogRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    // The received mark is used twice: as QSLCALL in merge mode, and as QSL_RCVD only when it is
    // exactly "Y".
    const QString received = QSLSentToADIF(q.qslIn);
    QString r;
    if (ctx.merge)
        r += uploadField(QStringLiteral("QSLCALL"), received);
    r += uploadQsoFields(q, QStringLiteral("BAND"), true);
    // "599+" is sent as "599".
    r += uploadField(QStringLiteral("RST_SENT"), q.reportSent.left(3));
    if (received == QLatin1String("Y"))
        r += uploadField(QStringLiteral("QSL_RCVD"), QStringLiteral("Y"));
    if (GetQSLReceivedFlags(q.qslIn).LoTWReceived)
        r += uploadField(QStringLiteral("LOTW_QSL_RCVD"), QStringLiteral("Y"));
    r += uploadField(QStringLiteral("PROP_Mode"), q.prop);
    r += uploadField(QStringLiteral("DXCC"), QString::number(qRound(q.code.trimmed().toDouble())));
    return r + QStringLiteral("<EOR>");
}

HttpRequest clubLogRequest(const QString& record, const UploadAccounts& a)
{
    // The station callsign is used when set; otherwise the operator's callsign is used.
    const QString call = a.stationCallsign.isEmpty() ? a.operatorCallsign : a.stationCallsign;
    HttpRequest r;
    r.url = a.clubLogUrl;
    r.addHeader("Content-Type", multipartContentType());
    r.addHeader("Connection", "close");
    r.body = multipartParts({{QStringLiteral("email"), a.clubLogEmail},
                             {QStringLiteral("password"), a.clubLogPassword},
                             {QStringLiteral("callsign"), call},
                             {QStringLiteral("api"), a.clubLogApiKey},
                             {QStringLiteral("adif"), record}})
                 .toUtf8();
    return r;
}

UploadOutcome clubLogReadReply(const QString& reply)
{
    QString t = reply.trimmed();
    t.remove(QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    UploadOutcome o;
    o.show = false;
    // An empty reply shows nothing and is marked not understood.
    if (t.isEmpty()) {
        o.understood = false;
        return o;
    }
    o.show = true;
    o.setCaption = true;
    struct Row {
        std::initializer_list<const char*> replies;
        const char* phrase;
        bool red;
    };
    // Each row lists the spellings that count as one answer. A red row colours the caption, and
    // each match must equal the whole cleaned reply, so "QSO OK now" falls to the error case.
    static const Row rows[] = {
        {{"OK", "QSO OK"}, "Club Log Upload successful", false},
        {{"Duplicate", "QSO Duplicate", "Dupe"}, "Club Log Duplicate upload", true},
        {{"Rejected", "QSO Rejected"}, "Club Log QSO Rejected", true},
        {{"Modified", "QSO Modified", "Updated QSO"}, "Club Log QSO Modified", false},
    };
    for (const Row& row : rows)
        for (const char* word : row.replies)
            if (t.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                o.caption = QString::fromLatin1(row.phrase) + QStringLiteral("\r\n\r\n") + t;
                if (row.red) {
                    o.colourSet = true;
                    o.red = true;
                }
                // Only the Rejected row counts as not accepted; duplicates and modified QSOs count
                // as accepted.
                o.accepted = row.phrase != std::string_view("Club Log QSO Rejected");
                return o;
            }
    o.caption = QStringLiteral("Club Log Upload Error\r\n\r\n") + t;
    // Club Log's refusals come with status 400 and a short text; a web page is none of its answers.
    o.understood = !looksLikeWebPage(t);
    o.colourSet = true;
    o.red = true;
    // The error-log line carries the reply text between dashes.
    o.errorLog = QStringLiteral("LOGFORM_Sub_ProcessCLUpload -") + t + QStringLiteral("-  22");
    return o;
}

} // namespace qv
