#pragma once

#include "station/IntakeQueue.h"
#include "station/IntakeRule.h"
#include "station/IntakeSteps.h"

#include <optional>

namespace qv {

struct AdifIntakeResult {
    IntakeOutcome outcome = IntakeOutcome::Ignored;
    bool logged = false;
    QString callsign;
    QString loggingComputer;   // QV_ComputerName when the record carried one
    QString refused;           // why a record with <EOR> was not taken
};

// One ADIF record from another program (the N1MM socket in ADIF mode).
AdifIntakeResult LogAddADIFQSOGeneral(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                                      const QString& text, const QString& computerName);
// One record from another copy of the program (the exchange window): the entity
// code it carries selects the entity, and the logging computer is the copy's.
AdifIntakeResult LogAddADIFQSO(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                               const QString& text, const QString& computerName);
// The QSO of a record in the texts the entry window takes; nothing for text
// that is no record with a callsign, or (from a copy) this computer's own
// record heard back.
std::optional<IntakeQso> adifRecordQso(const QString& text, const IntakeOptions& options, bool fromCopy,
                                       const QString& computerName);
// The duplicate check's key of a record (callsign, band, mode, date, start
// time); empty when the text holds no record with a callsign.
QString adifRecordKey(const QString& text, const IntakeOptions& options, bool fromCopy);

} // namespace qv
