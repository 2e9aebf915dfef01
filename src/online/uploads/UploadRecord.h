#pragma once

#include "online/uploads/UploadTypes.h"

#include <QString>

namespace qv {

// The values of an upload record that come from the settings and the open log
// rather than from the QSO. None of them is a secret: the record is kept in the
// outbox until the service answers.
struct UploadRecordContext {
    QString stationCallsign, operatorCallsign;
    QString qrzLogCallsign, hamQthCallsign;
    QString eqslMessage;   // the QSL message to send, empty for none
    bool merge = false;    // Club Log: a confirmation for a QSO already sent
};

// The fields every record starts with: CALL, QSO_DATE, TIME_ON, then FREQ and the
// band (bandFirst: band, then FREQ), MODE and SUBMODE when there is one. The band
// field is named bandName ("BAND" or "Band").
QString uploadQsoFields(const UploadQso& q, const QString& bandName, bool bandFirst = false);

// The reports and QSL marks as the log services take them (RST_SENT, RST_RCVD,
// QSL_RCVD, QSL_SENT), and GRIDSQUARE when the remarks hold a locator.
QString uploadReportFields(const UploadQso& q);

} // namespace qv
