/*
 * Sends each of the three upload steps to the function of the chosen service: building a record
 * from a QSO, wrapping that record in an HTTP request, and reading the reply. UploadSender calls
 * the last two, passing the stored record text to buildUploadRequest and the reply body to
 * readUploadReply. Each function is a switch over UploadService.
 */
#include "online/uploads/UploadServices.h"

#include "online/clublog/ClubLogUpload.h"
#include "online/eqsl/EqslUpload.h"
#include "online/hamqth/HamQthLogUpload.h"
#include "online/hrdlog/HrdLogUpload.h"
#include "online/qrzlog/QrzLogUpload.h"
#include "online/qsldesk/QslDeskUpload.h"

namespace qv {

QString buildUploadRecord(UploadService s, const UploadQso& q, const UploadRecordContext& ctx)
{
    switch (s) {
    case UploadService::Eqsl: return eqslRecord(q, ctx);
    case UploadService::HrdLog: return hrdLogRecord(q, ctx);
    case UploadService::QrzLog: return qrzLogRecord(q, ctx);
    case UploadService::HamQth: return hamQthLogRecord(q, ctx);
    case UploadService::QslDesk: return qslDeskRecord(q, ctx);
    case UploadService::ClubLog: return clubLogRecord(q, ctx);
    }
    // A value outside the six enumerators matches no case and gets an empty record.
    return {};
}

HttpRequest buildUploadRequest(UploadService s, const QString& record, const UploadAccounts& a)
{
    HttpRequest r;
    switch (s) {
    case UploadService::Eqsl: r = eqslRequest(record, a); break;
    case UploadService::HrdLog: r = hrdLogRequest(record, a); break;
    case UploadService::QrzLog: r = qrzLogRequest(record, a); break;
    case UploadService::HamQth: r = hamQthLogRequest(record, a); break;
    case UploadService::QslDesk: r = qslDeskRequest(record, a); break;
    case UploadService::ClubLog: r = clubLogRequest(record, a); break;
    }
    // The User-Agent is appended after the service's own headers, so every request carries the
    // program's name and a.programVersion; a version of "2.1" gives a value ending in "/2.1".
    r.addHeader("User-Agent", QByteArray("Quorvane/").append(a.programVersion.toUtf8()));
    return r;
}

UploadOutcome readUploadReply(UploadService s, int status, const QByteArray& body, bool promptOn)
{
    // The body is decoded as UTF-8 once for every reader; only the QSL Desk reader also gets the
    // HTTP status, and only the HRDLog reader gets promptOn.
    const QString text = QString::fromUtf8(body);
    switch (s) {
    case UploadService::Eqsl: return eqslParseResult(text);
    case UploadService::HrdLog: return ParseHRDLogXML(text, promptOn);
    case UploadService::QrzLog: return parseQRZlogResult(text);
    case UploadService::HamQth: return ParseHamQTHLogResult(text);
    case UploadService::QslDesk: return qslDeskReadReply(status, text);
    case UploadService::ClubLog: return clubLogReadReply(text);
    }
    // A value outside the enumerators gets a default UploadOutcome, whose understood is true and
    // which sets nothing.
    return {};
}

} // namespace qv
