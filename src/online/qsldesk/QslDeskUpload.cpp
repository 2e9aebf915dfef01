/*
 * Builds one QSO upload to QSLDesk in three parts. The first is the ADIF record. The second is a
 * plain-text POST to the account address, with the call as a query parameter and the key in a
 * header. The third reads the HTTP status and the small JSON reply into an UploadOutcome.
 * getJSONvalue pulls the accepted and duplicate counts that ParseQSLDeskMessage turns into the
 * caption.
 */
#include "online/qsldesk/QslDeskUpload.h"

#include "convert/Satellites.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString qslDeskRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    QString r = uploadQsoFields(q, QStringLiteral("Band"));
    r += uploadReportFields(q);
    // IOTA is taken only from the remarks, and only when a reference is found there.
    if (!q.remarks.isEmpty()) {
        const QString iota = uploadIotaReference(q.remarks);
        if (!iota.isEmpty())
            r += uploadField(QStringLiteral("IOTA"), iota);
    }
    if (!q.prop.isEmpty())
        r += uploadField(QStringLiteral("PROP_MODE"), GetADIFPropMode(q.prop));
    // SAT_NAME is added only for satellite QSOs, from the user field.
    if (q.prop.compare(QLatin1String("SAT"), Qt::CaseInsensitive) == 0) {
        const QString sat = GetADIFSatName(q.user);
        if (!sat.isEmpty())
            r += uploadField(QStringLiteral("SAT_NAME"), sat);
    }
    // DXCC is sent rounded, so " 291.0 " gives 291, and text that is not a number gives 0.
    r += uploadField(QStringLiteral("DXCC"), QString::number(qRound(q.code.trimmed().toDouble())));
    return r + QStringLiteral("<EOR>");
}

HttpRequest qslDeskRequest(const QString& record, const UploadAccounts& a)
{
    const QString call = a.stationCallsign.isEmpty() ? a.operatorCallsign : a.stationCallsign;
    HttpRequest r;
    // "qso?call=" is appended straight to the encoded base address, so no slash is inserted. The
    // call is percent-encoded, so "W1AW/P" becomes "W1AW%2FP".
    r.url = QUrl::fromEncoded(a.qslDeskUrl.toEncoded() + "qso?call=" + QUrl::toPercentEncoding(call));
    r.addHeader("X-API-Key", a.qslDeskKey.toUtf8());
    r.addHeader("Content-Type", "text/plain; charset=utf-8");
    r.body = record.toUtf8();
    return r;
}

// Finds "key": in any case and reads up to the next comma or, failing that, the closing brace,
// then parses that text as a short. For example, {"accepted":1,"duplicates":0} gives 1 for
// accepted. A missing key, no end mark, or a quoted or out-of-range value gives 0.
int getJSONvalue(const QString& json, const QString& key)
{
    const QString find = QLatin1Char('"') + key + QStringLiteral("\":");
    const qsizetype at = json.indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    const qsizetype start = at + find.size();
    qsizetype end = json.indexOf(QLatin1Char(','), start);
    if (end < 0)
        end = json.indexOf(QLatin1Char('}'), start);
    if (end < 0)
        return 0;
    bool ok = false;
    const int v = json.mid(start, end - start).trimmed().toShort(&ok);
    return ok ? v : 0;
}

QString ParseQSLDeskMessage(const QString& reply)
{
    QString t;
    if (getJSONvalue(reply, QStringLiteral("accepted")) == 1)
        t = QStringLiteral("QSLDesk 1 QSO Uploaded");
    // Duplicates are checked last, so they win when both counts are 1. Counts other than 1 leave
    // the text empty.
    if (getJSONvalue(reply, QStringLiteral("duplicates")) == 1)
        t = QStringLiteral("QSLDesk Dupe. QSO");
    return t;
}

UploadOutcome qslDeskReadReply(int status, const QString& reply)
{
    UploadOutcome o;
    if (status == 200 || status == 201) {
        o.setCaption = true;
        o.caption = ParseQSLDeskMessage(reply);
        // Its answer is JSON with the counts of accepted and duplicate QSOs.
        o.understood = reply.contains(QLatin1String("\"accepted\""), Qt::CaseInsensitive)
            || reply.contains(QLatin1String("\"duplicates\""), Qt::CaseInsensitive);
        // A 200 or 201 reply is accepted only when one of the two count messages matched.
        o.accepted = !o.caption.isEmpty();
        return o;
    }
    // 400 and 404 share a phrase. Other statuses return without a caption being set here.
    static const std::pair<int, const char*> phrases[] = {
        {401, " Call or Key Missing"}, {405, " Invalid Credentials"}, {400, " Unknown Action"},
        {404, " Unknown Action"},      {429, " Exceeded Rate"},
    };
    for (const auto& [code, phrase] : phrases)
        if (code == status) {
            o.setCaption = true;
            o.caption = QStringLiteral("Error ") + QString::number(status) + QLatin1String(phrase);
        }
    return o;
}

} // namespace qv
