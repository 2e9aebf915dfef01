#pragma once

#include "station/IntakeSteps.h"
#include "station/WsjtxDatagram.h"

namespace qv {

// Logs one QSO-logged message: saves a pending QSO, fills the entry window,
// looks the country up, updates the registers and saves. Returns the name of
// the program that sent it.
QString logWsjtxQso(IntakeEntry& entry, const IntakeOptions& options, IntakeAwards& awards,
                    const WsjtxQsoLogged& qso, const QString& computerName);

} // namespace qv
