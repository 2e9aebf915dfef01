#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// HRDLog's record: the QSO fields, reports, QSL marks, the locator of the
// remarks, COMMENT, STATION_CALLSIGN and DXCC.
QString hrdLogRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The form POST to "/newentry.aspx": callsign, code, app, ADIFData.
HttpRequest hrdLogRequest(const QString& record, const UploadAccounts& a);
// The "insert" element of the reply against HRDLog's table; the message box only
// while the upload question is on.
UploadOutcome ParseHRDLogXML(const QString& reply, bool promptOn);

} // namespace qv
