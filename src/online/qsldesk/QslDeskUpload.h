#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// QSL Desk's record: the QSO fields, both reports uncut, QSL marks, the locator
// and IOTA reference of the remarks, PROP_MODE and SAT_NAME, DXCC.
QString qslDeskRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The POST of the record to the API address + "qso?call=" + the encoded callsign,
// with the key in "X-API-Key".
HttpRequest qslDeskRequest(const QString& record, const UploadAccounts& a);
// The HTTP status first, then the two JSON numbers.
UploadOutcome qslDeskReadReply(int status, const QString& reply);
QString ParseQSLDeskMessage(const QString& reply);
// The number after "key": in a JSON text; 0 when the key is absent or its value
// is not a number.
int getJSONvalue(const QString& json, const QString& key);

} // namespace qv
