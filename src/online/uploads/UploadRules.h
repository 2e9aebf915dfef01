#pragma once

#include "logdb/QsoRule.h"
#include "online/uploads/UploadTypes.h"

#include <QString>

namespace qv {

// What differs between the six services in the steps they share.
struct UploadRules {
    UploadService service;
    const char* name;           // "eQSL", "HRDLog", ... (outbox and messages)
    const char* menu;           // the switch's menu entry
    const char* question;       // asked while the upload question is on
    const char* dataErrorLine;  // the message line for a data error
    const char* trappedLine;    // the message line for a failed request
    bool red;                   // colour of both lines
    bool reportSentChecked;     // the sent report must be filled (else the received one)
    int minCall, maxCall;       // accepted callsign lengths
};

const UploadRules& uploadRules(UploadService s);
// The service by its outbox name; false when unknown.
bool uploadServiceByName(const QString& name, UploadService* s);

// Calls that are never uploaded: "CQ", "TEST...", "...STATION..." and any with "?".
bool skippedUploadCall(const QString& callsign);

struct UploadDataCheck {
    bool ok = true;
    QString reason;
    QString logLabel;   // the error-log label the service writes (empty when it logs none)
};

// The QSO as the one rule of a whole QSO reads it.
QsoRuleInput uploadRuleInput(const UploadQso& q);

// What a service itself asks of a QSO beyond the rule of a whole QSO: the
// report it checks filled, and the lengths of call it takes.
UploadDataCheck serviceRequiredFields(UploadService s, const UploadQso& q);

// Whether a QSO may go to a service: first the one rule the log stores a QSO
// by (its words as the reason), then the service's own required fields. ok
// when both pass.
UploadDataCheck checkUploadData(UploadService s, const UploadQso& q);

// One ADIF field of an upload record: line breaks, tabs and other control
// characters removed, blanks trimmed, length in characters.
QString uploadField(const QString& name, const QString& value);
// The frequency as the records write it: MHz, "." as decimal point.
QString uploadFreqText(double mhz);
// The IOTA reference in a text ("EU-005", "eu005"), written "EU-005"; empty when none.
QString uploadIotaReference(const QString& text);

} // namespace qv
