/*
 * Moves a QSO's slots in the DXCC or WAE register from an old entity code to a corrected one. Both
 * public calls share one routine. It first gathers every matching slot of the old code, then
 * handles each one in one of three ways: delete it (WAE, when the new code is not listed), re-key
 * it, or fold its confirmations into a slot the new code already has and delete it. All statements
 * go through the register's kept connection inside an ErrorTrap, whose description becomes the
 * outcome's error.
 */
#include "awards/updates/EntityMove.h"

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"
#include "convert/BandPlans.h"
#include "convert/ModeConversions.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorTrap.h"

#include <QVector>

namespace qv {

namespace {

// One old-code slot, read before any write: its rowid and whether its stored Confirmed and
// eConfirmed were non-zero.
struct MovedSlot {
    qint64 rowid = 0;
    bool card = false;
    bool lotw = false;
};

// listTable: the table that must list the new code for the slot to count there
// (WAE), or empty. The old code is also looked for raised by 1000 (a WAE-only region).
EntityMoveOutcome moveSlots(const char* label, const RegisterLayout& layout, const QString& listTable,
                            const EntityMoveQso& q)
{
    EntityMoveOutcome out;
    const QString path = awardRegisterPath(QString::fromLatin1(layout.fileName));
    // Each of these cases returns all counts zero and no error, without opening the register.
    if (path.isEmpty() || q.callsign.isEmpty() || q.band <= 0 || q.oldCode == q.newCode || q.oldSlotStillWorked)
        return out;
    ErrorTrap trap(QString::fromLatin1(label));
    const bool ok = trap.run([&] {
        auto db = keptAwardRegister(path, layout);
        const QString table = Database::quoteIdentifier(db->tableName(QString::fromLatin1(layout.table)));
        const BandRange range = GetBandRange(q.band);
        // Band is matched over the whole range around the QSO's band value, and mode as the award
        // mode group followed by a wildcard, not as the mode as logged.
        const QString group = likeLiteral(GetAwardMode(q.mode)) + QStringLiteral("*");
        QVector<MovedSlot> moving;
        {
            SqliteStatement st(db->handle(), QStringLiteral("SELECT rowid, Confirmed, eConfirmed FROM %1 WHERE Code IN (?, ?)"
                                                            " AND Callsign = ? COLLATE NOCASE AND Band BETWEEN ? AND ?"
                                                            " AND jet_like(Mode, ?)")
                                                 .arg(table));
            st.bind({q.oldCode, q.oldCode + 1000, q.callsign, range.Low, range.High, group});
            while (st.step())
                moving << MovedSlot{st.int64(0), st.value(1).toInt() != 0, st.value(2).toInt() != 0};
        }
        if (moving.isEmpty())
            return;
        bool counts = true;
        QString country = q.newCountry;
        if (!listTable.isEmpty()) {
            SqliteStatement listed(db->handle(), QStringLiteral("SELECT Country FROM %1 WHERE Code = ? LIMIT 1")
                                                     .arg(Database::quoteIdentifier(db->tableName(listTable))));
            listed.bind(1, q.newCode);
            // When the new code is not in the list table, counts is false and every gathered slot
            // is deleted. When it is listed, the list's Country replaces q.newCountry.
            counts = listed.step();
            if (counts)
                country = listed.value(0).toString();
        }
        for (const MovedSlot& s : moving) {
            if (!counts) {
                SqliteStatement del(db->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table));
                del.bindInt64(1, s.rowid);
                del.step();
                ++out.dropped;
                continue;
            }
            qint64 target = 0;
            {
                // This lookup has no callsign condition and is run again for each slot. So when
                // two slots move (the old code and the old code plus 1000) and the new code had
                // none, the first is re-keyed and the second merges into it.
                SqliteStatement st(db->handle(), QStringLiteral("SELECT rowid FROM %1 WHERE Code = ? AND Band BETWEEN ? AND ?"
                                                                " AND jet_like(Mode, ?) ORDER BY rowid LIMIT 1")
                                                     .arg(table));
                st.bind({q.newCode, range.Low, range.High, group});
                if (st.step())
                    target = st.int64(0);
            }
            if (target == 0) {
                SqliteStatement up(db->handle(), QStringLiteral("UPDATE %1 SET Code = ?, Country = ? WHERE rowid = ?").arg(table));
                up.bind({q.newCode, country});
                up.bindInt64(3, s.rowid);
                up.step();
                ++out.moved;
                continue;
            }
            // The new entity has the slot already: it keeps it, with every
            // confirmation the moved one had.
            SqliteStatement up(db->handle(), QStringLiteral("UPDATE %1 SET Confirmed = (Confirmed <> 0 OR ?) * -1,"
                                                            " eConfirmed = (eConfirmed <> 0 OR ?) * -1 WHERE rowid = ?")
                                                 .arg(table));
            // Each flag is stored as (stored <> 0 OR moved) * -1. For example, a target Confirmed
            // of 0 and a moved card of 1 give -1, and both 0 give 0.
            up.bind({s.card ? 1 : 0, s.lotw ? 1 : 0});
            up.bindInt64(3, target);
            up.step();
            // The moved row is removed only after the target holds its confirmations.
            SqliteStatement del(db->handle(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table));
            del.bindInt64(1, s.rowid);
            del.step();
            ++out.merged;
        }
    });
    // The counts already made before a failure stay in the outcome beside the trap's description.
    if (!ok)
        out.error = trap.errorDescription();
    return out;
}

} // namespace

EntityMoveOutcome MoveDxccSlots(const EntityMoveQso& qso)
{
    // No list table, so every moved slot counts and takes q.newCountry.
    return moveSlots("Sub_MoveDXCCSlots", dxccLayout(), QString(), qso);
}

EntityMoveOutcome MoveWaeSlots(const EntityMoveQso& qso)
{
    // WAE slots move only when the WAE table lists the new code.
    return moveSlots("Sub_MoveWAESlots", waeLayout(), QStringLiteral("WAE"), qso);
}

} // namespace qv
