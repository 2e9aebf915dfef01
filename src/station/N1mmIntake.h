#pragma once

#include "station/IntakeQueue.h"
#include "station/IntakeRule.h"
#include "station/IntakeSteps.h"

#include <QHash>

#include <optional>

namespace qv {

// An N1MM contact record as read: the element texts by lower-case name (the
// first of each name), and the root element's name.
struct N1mmRecord {
    bool wellFormed = false;
    QString root;
    QHash<QString, QString> values;
    QString value(const char* name) const { return values.value(QString::fromLatin1(name)); }
};
// Reads a datagram's XML. A document type (and with it any entity of its own)
// is refused, as is text that is not well formed.
N1mmRecord readN1mmRecord(const QString& text);

struct N1mmResult {
    IntakeOutcome outcome = IntakeOutcome::Ignored;
    bool logged = false;
    QString callsign;
    QString message;   // a message for the operator
};

// Logs one N1MM contact record. Only "contactinfo" records are contacts; the
// other records N1MM sends (deletes, replaces, radio information) are dropped
// before anything in the entry window changes.
N1mmResult N1MMlogAddQSO(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                         const QString& text, const QString& computerName);
// The QSO of a contact record in the texts the entry window takes; nothing
// for a datagram that is no contact.
std::optional<IntakeQso> n1mmContactQso(const QString& text, const IntakeOptions& options);
// The duplicate check's key of a contact record; empty when it is none.
QString n1mmRecordKey(const QString& text, const IntakeOptions& options);

} // namespace qv
