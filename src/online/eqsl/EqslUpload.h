#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// eQSL's part of the record (after the account header): the QSO fields, the sent
// report cut to 8 characters, QSLMSG when a message goes with it, "<EOR>".
QString eqslRecord(const UploadQso& q, const UploadRecordContext& ctx);
// The multipart POST to "/qslcard/ImportADIF.cfm" with the account header.
HttpRequest eqslRequest(const QString& record, const UploadAccounts& a);
// Reads eQSL's HTML reply: the "Result:", "Error:" and "Warning:" lines.
UploadOutcome eqslParseResult(const QString& reply);

} // namespace qv
