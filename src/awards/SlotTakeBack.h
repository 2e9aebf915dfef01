#pragma once

#include "logdb/QsoRemoval.h"

namespace qv {

// Stored QSOs left the log (deleted, or edited: the QSO as it was): each slot
// one of them backed in a register the store writes (RegisterSlots) goes,
// unless another stored QSO of the log database (any of its logs) backs it
// still. A QSO backs the slot its award update finds: the same key (entity,
// WAE region, zone, square, reference, state, county, WAB square, card day),
// a band and a mode as that update matches them. A slot that stays but shows
// a QSO that left is rewritten from the first stored QSO that backs it; a slot
// that stays keeps its confirmation (and e-confirmation) only while the QSL
// marks of a QSO that backs it now carry it, by the register's own count
// (CardCount).
// Each register follows in one transaction.
//
// A QSO told that is still in the log was edited: the registers' transactions
// stay open for its count as it stands now (takeEditedQso), so what it backed
// before and what it backs now are committed together.
void takeBackSlots(Database& log, const QList<RemovedQso>& removed);

// Whether the stored QSO at rowid was edited in what the registers count since
// it was last asked; true once.
bool takeEditedQso(qint64 rowid);

// The count of an edited QSO is done (or there is none): the registers'
// transactions the take-back left open commit. Also done by itself once the
// events run again.
void endEditedQsoCount();

} // namespace qv
