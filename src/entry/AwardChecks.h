#pragma once

#include <QString>
#include <QVariant>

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
    // A row of the log was written from the entry window (a QSO saved, a
    // stored QSO's edits written; rowid is the row's): what the checks found
    // for it is written into the registers now, from the row as stored.
    virtual void qsoStored(EntryCore& core, const QVariant& rowid, bool added)
    {
        (void)core, (void)rowid, (void)added;
    }
    // The QSO being typed is gone unsaved (cleared, dropped): its checks write nothing.
    virtual void qsoDropped() {}
    // The go-ahead for the award updates (the empty-report question).
    virtual bool IgnoreZeroReport(const QString& reportIn, bool ignore, const QString& callsign)
    {
        (void)reportIn, (void)ignore, (void)callsign;
        return true;
    }
};

} // namespace qv
