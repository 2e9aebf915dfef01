#pragma once

#include "awards/updates/CardCount.h"
#include "logdb/QsoRemoval.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace qv {

// Where one stored QSO counts in the award registers the store writes: for
// each register, the rows its award update would find for the QSO. The keys
// come from the same readings of the QSO the checks make (the entity, the
// zone, the squares, the references in Remarks and User, the US state and
// county, the WAB square, the user award named first in a text).

// How a register's update matches a QSO's band and mode to a slot.
enum class SlotBand { Limits, Exact, Any };   // in the band's limits, the band start itself, any band
enum class SlotMode { Group, AsEntered, Any }; // the award mode group, the mode as entered, any mode

// The row(s) one QSO's update looks for, by its key.
struct SlotKey {
    QString table;          // the register's table, as stored
    QString where;          // the key condition on that table, values bound
    QVariantList binds;
    // The log rows that may have the same key: a condition on a log table
    // (values bound), empty for every row.
    QString logWhere;
    QVariantList logBinds;
    bool operator==(const SlotKey&) const = default;
};

// One register the store writes and how its slots differ from the others'.
struct RegisterSlots {
    const char* file;          // "DXCC.MDB"
    SlotBand band;
    SlotMode mode;
    // The rows of a shipped list (counties, islands, user awards): a row counts
    // once it names a QSO, and is taken back by emptying its QSO's fields.
    // Otherwise a slot is a row of its own, taken back by deleting it.
    bool listRows;
    // The slot shows the QSO that backs it (call, date, band, mode).
    bool showsQso;
    // Each QSO has a row of its own (a card record): as many rows of a key
    // stay as stored QSOs back it.
    bool rowPerQso;
    // How the register's update counts a QSO's QSLIn in the slot's
    // confirmation: the slot is confirmed while a QSO that backs it carries it.
    CardCount cards;
    // The keys of a QSO in this register (reg: the open register file).
    QList<SlotKey> (*keysOf)(Database& reg, const RemovedQso& qso);
};

// While one stands, each reading of a QSO that looks things up (its zone, its
// US state and county) is made once for the same call, date and texts: a
// take-back reads every QSO of a log that may back a slot.
class SlotReadingsKept {
public:
    SlotReadingsKept();
    ~SlotReadingsKept();
    SlotReadingsKept(const SlotReadingsKept&) = delete;
    SlotReadingsKept& operator=(const SlotReadingsKept&) = delete;

private:
    bool outer_ = false;
};

// Every register whose slots the store writes from a stored QSO.
const QList<RegisterSlots>& registerSlots();

// The band a slot of the QSO has (its band start), 0 when none.
double slotBandOf(const RemovedQso& qso);

// The rowid of the slot the register's update finds for the key and the QSO's
// band and mode: the first in the table's order; none when it has none.
std::optional<qint64> findSlot(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso);
// Every row the update's match finds, in the table's order.
QList<qint64> findSlots(Database& reg, const RegisterSlots& r, const SlotKey& key, const RemovedQso& qso);

} // namespace qv
