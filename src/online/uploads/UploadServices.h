#pragma once

#include "online/uploads/UploadRecord.h"

namespace qv {

// The six services' records, requests and reply readers, chosen by service.
QString buildUploadRecord(UploadService s, const UploadQso& q, const UploadRecordContext& ctx);
HttpRequest buildUploadRequest(UploadService s, const QString& record, const UploadAccounts& a);
UploadOutcome readUploadReply(UploadService s, int status, const QByteArray& body, bool promptOn);

} // namespace qv
