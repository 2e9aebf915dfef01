#pragma once

#include <QString>

namespace qv {

// A QSO whose entity code was corrected after the award registers had it under
// the old code: the slots it made there follow it, so the band display and the
// band map (which read the registers) and the log's reports agree.
struct EntityMoveQso {
    QString callsign;
    double band = 0;      // the QSO's band value (MHz)
    QString mode;         // as logged
    int oldCode = 0;
    int newCode = 0;
    QString newCountry;   // written to the moved slot
    // Another QSO of the log still gives the old entity this band and mode:
    // its slot stays where it is.
    bool oldSlotStillWorked = false;
};

// What the move did in one register.
struct EntityMoveOutcome {
    int moved = 0;    // slots now under the new code
    int merged = 0;   // slots folded into a slot the new code already had
    int dropped = 0;  // slots removed (WAE: the new entity does not count)
    QString error;    // why the register could not be changed
};

// DXCC.MDB and WAE.MDB of the open log, through their kept connections (so a
// robot walk's batch holds the move with its other writes). A register that is
// missing does nothing.
EntityMoveOutcome MoveDxccSlots(const EntityMoveQso& qso);
EntityMoveOutcome MoveWaeSlots(const EntityMoveQso& qso);

} // namespace qv
