#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// HamQTH's record: the QSO fields, reports, QSL marks, the locator of the
// remarks, STATION_CALLSIGN (the HamQTH account) and DXCC.
QString hamQthLogRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The form POST to "/qso_realtime.php": u, p, c, adif, prg, cmd.
HttpRequest hamQthLogRequest(const QString& record, const UploadAccounts& a);
UploadOutcome ParseHamQTHLogResult(const QString& reply);

} // namespace qv
