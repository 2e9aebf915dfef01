#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// Club Log's record: QSLCALL in merge mode, the QSO fields with the band before
// FREQ, the sent report cut to 3 characters, the QSL-received marks, PROP_Mode
// as typed and DXCC.
QString clubLogRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The multipart POST to the real-time address: email, password, callsign, api, adif.
HttpRequest clubLogRequest(const QString& record, const UploadAccounts& a);
// Club Log's one-word answer against its table.
UploadOutcome clubLogReadReply(const QString& reply);

} // namespace qv
