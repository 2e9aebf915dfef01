#pragma once

#include <QString>

namespace qv {

class LogForm;
class LogMdi;

// What the band view and the cluster window share when they copy a spot into
// the log entry window.

// The entry window, ready for a new QSO; null when there is none, or when the
// QSO on it is not saved (the operator is told, under caption).
LogForm* entryFormForCopy(LogMdi* frame, const QString& caption);

// The band box's text for a frequency in kHz: MHz with the operator's decimal mark.
QString copiedBandText(qint32 kHz);

// Ends the copy as the operator would: Return in the callsign box, so the
// entry window looks the call up.
void enterCopiedCall(LogForm* form);

} // namespace qv
