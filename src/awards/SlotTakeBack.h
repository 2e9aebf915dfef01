#pragma once

#include "logdb/QsoRemoval.h"

namespace qv {

// Stored QSOs left the log (deleted): each slot of the DXCC, WAE and grid
// square registers that one of them backed goes, unless another stored QSO
// of the log database (any of its logs) backs it still. A QSO backs the slot
// its award update finds: the same entity (or WAE region, or square), a band
// within the slot's band limits and a mode of its award mode group.
void takeBackSlots(Database& log, const QList<RemovedQso>& removed);

} // namespace qv
