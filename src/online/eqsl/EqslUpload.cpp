/*
 * Builds eQSL's upload record and the multipart POST that carries it, and reads eQSL's HTML reply
 * into an UploadOutcome. eqslRecord makes the QSO's part. eqslRequest puts the account header
 * (EQSL_USER, EQSL_PSWD, "<EOH>") in front of that part and wraps everything in a multipart body
 * under kMultipartBoundary. eqslParseResult looks for "Result:", "Error:" and "Warning:" in that
 * order; each one found later overwrites the caption an earlier one set, and Error or Warning
 * turns the outcome red.
 */
#include "online/eqsl/EqslUpload.h"

#include "online/uploads/Multipart.h"
#include "online/uploads/UploadRules.h"

namespace qv {

QString eqslRecord(const UploadQso& q, const UploadRecordContext& ctx)
{
    QString r = uploadQsoFields(q, QStringLiteral("BAND"));
    r += uploadField(QStringLiteral("RST_SENT"), q.reportSent.left(8));
    if (!ctx.eqslMessage.isEmpty())
        r += uploadField(QStringLiteral("QSLMSG"), ctx.eqslMessage);
    return r + QStringLiteral("<EOR>");
}

HttpRequest eqslRequest(const QString& record, const UploadAccounts& a)
{
    const QString station = a.stationCallsign.trimmed();
    // With per-station accounts on and a station callsign set, that callsign is the eQSL user;
    // otherwise the configured eqslUser is used.
    const QString user = a.eqslStationAccounts && !station.isEmpty() ? station : a.eqslUser;
    const QString adif = uploadField(QStringLiteral("EQSL_USER"), user) + uploadField(QStringLiteral("EQSL_PSWD"), a.eqslPassword)
        + QStringLiteral("<EOH>") + record;
    // The part "file" names the file; the part "Filename" carries it.
    const QString crlf = QStringLiteral("\r\n");
    const QString b = QStringLiteral("--") + QLatin1String(kMultipartBoundary);
    const QString body = b + crlf + QStringLiteral("Content-Disposition: form-data; name=\"file\";") + crlf + crlf
        + QStringLiteral("adif.adi") + crlf + b + crlf
        + QStringLiteral("Content-Disposition: form-data; name=\"Filename\"; filename=\"adif.adi\";") + crlf
        + QStringLiteral("Content-Type: text/plain") + crlf + crlf + adif + crlf + b + QStringLiteral("--") + crlf + crlf;
    HttpRequest r;
    // The path is appended as text, so a trailing "/" on eqslUrl would give "//qslcard".
    r.url = QUrl(a.eqslUrl.toString() + QStringLiteral("/qslcard/ImportADIF.cfm"));
    r.addHeader("Content-Type", multipartContentType());
    r.body = body.toUtf8();
    return r;
}

namespace {
// The text from the first marker up to the end marker (or the reply's end).
QString lineFrom(const QString& reply, const QString& marker, const QString& end)
{
    // The search ignores case. An absent marker gives an empty text, which the callers take as no
    // caption.
    const qsizetype start = reply.indexOf(marker, 0, Qt::CaseInsensitive);
    if (start < 0)
        return {};
    const qsizetype stop = reply.indexOf(end, start, Qt::CaseInsensitive);
    // Without the end marker, the rest of the reply is taken.
    QString t = stop < 0 ? reply.mid(start) : reply.mid(start, stop - start);
    t.remove(end, Qt::CaseInsensitive);
    return t;
}
} // namespace

UploadOutcome eqslParseResult(const QString& reply)
{
    UploadOutcome o;
    o.show = true;
    o.colourSet = true;
    o.red = false;
    // The reply is understood when any of the three markers appears; a reply with none of them is
    // not understood.
    o.understood = reply.contains(QLatin1String("Result:"), Qt::CaseInsensitive)
        || reply.contains(QLatin1String("Error:"), Qt::CaseInsensitive)
        || reply.contains(QLatin1String("Warning:"), Qt::CaseInsensitive);
    // A duplicate counts as accepted, but markEqsl below is set only for a record actually added.
    o.accepted = reply.contains(QLatin1String("Result: 1 out of 1 records added"), Qt::CaseInsensitive)
        || reply.contains(QLatin1String("Bad record: Duplicate"), Qt::CaseInsensitive);
    if (reply.contains(QLatin1String("Result:"), Qt::CaseInsensitive)) {
        o.markEqsl = reply.contains(QLatin1String("Result: 1 out of 1 records added"), Qt::CaseInsensitive);
        // The result line runs to its "<br>"; without one the caption stays.
        const qsizetype start = reply.indexOf(QLatin1String("Result:"), 0, Qt::CaseInsensitive);
        // The caption is built only when a "<br>" follows the result; otherwise the caption is
        // left unset.
        if (reply.indexOf(QLatin1String("<br>"), start, Qt::CaseInsensitive) >= 0) {
            // For example, "Result: 1 out of 1 records added<br>" becomes the caption "eQSL 1 / 1
            // records added".
            QString t = lineFrom(reply, QStringLiteral("Result:"), QStringLiteral("<br>"));
            t.replace(QLatin1String("Result:"), QLatin1String("eQSL"), Qt::CaseInsensitive);
            t.replace(QLatin1String("out of"), QLatin1String("/"), Qt::CaseInsensitive);
            t.remove(QLatin1String("<BR>"), Qt::CaseInsensitive);
            if (!t.isEmpty()) {
                o.setCaption = true;
                o.caption = t.trimmed();
            }
        }
    }
    if (reply.contains(QLatin1String("Error:"), Qt::CaseInsensitive)) {
        // An error runs to the page's "</BODY>" and replaces any Result caption set above.
        const QString t = lineFrom(reply, QStringLiteral("Error:"), QStringLiteral("</BODY>"));
        if (!t.isEmpty()) {
            o.setCaption = true;
            o.caption = t.trimmed();
            // A bad login is reduced to a short fixed caption instead of the page's text.
            if (t.contains(QLatin1String("No Match on eQSL_User/eQSL_Pswd"), Qt::CaseInsensitive))
                o.caption = QStringLiteral("error: eQSL User/Pswd");
        }
        o.red = true;
    }
    if (reply.contains(QLatin1String("Warning:"), Qt::CaseInsensitive)) {
        const QString t = lineFrom(reply, QStringLiteral("Warning:"), QStringLiteral("</BODY>"));
        if (!t.isEmpty()) {
            o.setCaption = true;
            o.caption = t.trimmed();
            // Every phrase is tried, so when several match, the last matching one in the table
            // gives the caption.
            static const std::pair<const char*, const char*> phrases[] = {
                {"Bad QSO Date:", "Warn: eQSL Bad Date"},     {"Bad QSO Time:", "Warn: eQSL Bad Time"},
                {"Bad Callsign:", "Warn: eQSL Bad Callsign"}, {"Bad Mode:", "Warn: eQSL Bad Mode"},
                {"Bad Band", "Warn: eQSL Bad Freq."},         {"Bad record: Duplicate", "Warn: eQSL Dupe upload"},
            };
            for (const auto& [phrase, caption] : phrases)
                if (t.contains(QLatin1String(phrase), Qt::CaseInsensitive))
                    o.caption = QString::fromLatin1(caption);
            o.red = true;
        }
    }
    return o;
}

} // namespace qv
