#pragma once

#include <QString>

namespace qv {

class EntryCore;

// The award checks the entry window runs before a QSO is saved (Enter in
// Remarks). They belong to the award subsystem, which the program wires in;
// this base records nothing and lets every QSO through.
class AwardChecks {
public:
    virtual ~AwardChecks() = default;
    // Records the QSO on screen in every award register whose automatic check is on.
    virtual void CheckAll(EntryCore& core) { (void)core; }
    // Enter in User: the user-award, IOTA and grid-square updates for the
    // references typed there.
    virtual void userEnter(EntryCore& core) { (void)core; }
    // A card or confirmation marked in the QSL-received box: the card record
    // (cardRecord: a B or D with the QSL card auto check on) and the manager's
    // route, before the award checks run.
    virtual void qslReceived(EntryCore& core, bool cardRecord) { (void)core, (void)cardRecord; }
    // What the checks wrote for a QSO being typed is kept once it is stored
    // (keepWritten) and taken back when it is not (takeBackWritten: cleared,
    // dropped, its call changed), so a register never counts a QSO the log lacks.
    virtual void keepWritten() {}
    virtual void takeBackWritten() {}
    // The go-ahead for the award updates (the empty-report question).
    virtual bool IgnoreZeroReport(const QString& reportIn, bool ignore, const QString& callsign)
    {
        (void)reportIn, (void)ignore, (void)callsign;
        return true;
    }
};

} // namespace qv
