#pragma once

#include "station/IntakeQueue.h"
#include "station/IntakeSteps.h"
#include "station/WsjtxDatagram.h"

namespace qv {

// Why a QSO-logged message can never be logged (no callsign, a callsign that
// was not UTF-8, a date on outside 1900 to 2100); empty when it can.
QString wsjtxImpossible(const WsjtxQsoLogged& qso);
// The duplicate check's key: callsign, band, mode and the start time to the
// millisecond, so a datagram that arrives twice is logged once.
QString wsjtxQsoKey(const WsjtxQsoLogged& qso);

// Logs one QSO-logged message: saves a pending QSO, fills the entry window,
// looks the country up, updates the registers and saves. Held when the pending
// QSO could not be saved (the entry window is left as it was); Refused, with
// nothing changed, when the message can never be logged.
IntakeOutcome logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                          const WsjtxQsoLogged& qso, const QString& computerName);

} // namespace qv
