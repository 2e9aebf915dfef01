#pragma once

#include "station/IntakeQueue.h"
#include "station/IntakeRule.h"
#include "station/IntakeSteps.h"
#include "station/WsjtxDatagram.h"

namespace qv {

// The QSO a QSO-logged message names, in the texts the entry window takes;
// the one rule judges it (intake::judge) before anything changes.
IntakeQso wsjtxQso(const WsjtxQsoLogged& qso, const IntakeOptions& options);
// The duplicate check's key: callsign, band, mode and the start time to the
// millisecond, so a datagram that arrives twice is logged once; empty for a
// message whose day names no date.
QString wsjtxQsoKey(const WsjtxQsoLogged& qso);

// Logs one QSO-logged message: asks the one rule, saves a pending QSO, fills
// the entry window, looks the country up, updates the registers and saves.
// Held when the pending QSO could not be saved (the entry window is left as it
// was); Refused, with nothing changed, when the QSO breaks the rule.
IntakeOutcome logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                          const WsjtxQsoLogged& qso, const QString& computerName);

} // namespace qv
