#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// QRZ Logbook's record: the QSO fields, both reports (the received one cut to 3
// characters), the QSL marks, DXCC as typed and STATION_CALLSIGN.
QString qrzLogRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The form POST to "/api": KEY, ACTION=INSERT, ADIF.
HttpRequest qrzLogRequest(const QString& record, const UploadAccounts& a);
// "Result=OK" is success; anything else is shown to the operator.
UploadOutcome parseQRZlogResult(const QString& reply);

} // namespace qv
