#pragma once

#include <QString>

namespace qv {

// The batch text logs of the program folder. Every call opens its file for
// appending (creating it when missing), writes one line (Windows-1252, CRLF) and
// closes it again. The Boolean results are for callers that care; the program's
// own callers carry on either way.

// ErrorCallLog.txt: the text, unchanged. A failure leaves no trace.
bool ErrorCallLog(const QString& text);

// DXCTelnetLog.txt: the local date "DD/MM/YY", then the text in the next print
// zone. A failure is written to the error log as "sub_DXCTelnetLog".
bool DXCTelnetLog(const QString& text);

// BeaconErrorReport.txt: local time "DD/MM/YY HH:MM:SS", callsign, frequency as
// "#.0000", status, text1, text2, in print zones. A failure is written to the
// error log as "sub_BeaconErrorLog".
bool BeaconErrorLog(const QString& callsign, double frequencyMHz, const QString& text1, const QString& text2,
                    const QString& status);

// LCRlog.txt: the status, ":" and blanks, the callsign in exactly 14 characters,
// and the message. Status "ERROR" (any case): two blanks and the whole message.
// Otherwise three blanks, the message up to its first carriage return and, when
// extra is not empty, "; " and extra; the caller's extra then holds "; " + extra.
// A failure leaves no trace.
bool LCRLog(const QString& status, const QString& callsign, const QString& message, QString& extra);
bool LCRLog(const QString& status, const QString& callsign, const QString& message, const QString& extra = QString());

// The line LCRLog writes (without its line end); extra is changed as LCRLog does.
QString lcrLogLine(const QString& status, const QString& callsign, const QString& message, QString& extra);

} // namespace qv
