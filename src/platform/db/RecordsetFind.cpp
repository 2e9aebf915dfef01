// Finding in a recordset: FindFirst/Next/Last/Previous with a criterion.
#include "platform/db/Recordset.h"

#include "platform/db/JetErrors.h"
#include "platform/db/RecordsetImpl.h"

#include <algorithm>
#include <unordered_set>

namespace qv {

// --- finding ---------------------------------------------------------------

// Walks the set from start in chunks, asking SQLite which keys of each chunk
// meet the criterion; the cost follows the distance to the match, not the size.
// When the set is a whole table in key order, SQLite walks the table's own key
// from the start row and stops at the first match. Rows the set does not hold
// (added by other code since it was opened) are stepped over; after a few of
// them the chunked search takes over. nullopt: use the chunked search.
std::optional<qsizetype> Recordset::Impl::findByKey(qsizetype start, Direction dir, const QString& criterion,
                                                    const QVariantList& binds)
{
    const auto& ids = rows->rowids;
    const qsizetype n = qsizetype(ids.size());
    // Only a set over the whole table whose rowids ascend can be searched by key. A where clause
    // or any other order goes to the chunked search.
    if (!rows->ascending || !where.trimmed().isEmpty())
        return std::nullopt;
    // A start outside the set means no match.
    if (dir == Direction::Forward ? start >= n : start < 0)
        return qsizetype(-1);
    const bool forward = dir == Direction::Forward;
    SqliteStatement st(db->handle(), QStringLiteral("SELECT rowid FROM ") + Database::quoteIdentifier(table)
                                         + QStringLiteral(" WHERE (") + criterion + QStringLiteral(") AND rowid ")
                                         + (forward ? QStringLiteral(">= ?") : QStringLiteral("<= ?"))
                                         + QStringLiteral(" ORDER BY rowid ")
                                         + (forward ? QStringLiteral("ASC") : QStringLiteral("DESC"))
                                         + QStringLiteral(" LIMIT 1"));
    st.bind(binds);
    // The criterion's values take the first parameters, and the rowid bound takes the one after
    // them.
    const int keyParam = int(binds.size()) + 1;
    qint64 from = ids[size_t(start)];
    // Example: set rowids 2, 4, 6, searching forward from index 0. The query returns 3, a row not
    // in the set, so the search resumes from 4 and gets 6, at index 2. After 16 such strays it
    // returns nullopt.
    for (int strays = 0; strays < 16; ++strays) {
        st.reset();
        st.bindInt64(keyParam, from);
        if (!st.step())
            return qsizetype(-1);
        const qint64 id = st.int64(0);
        // lower_bound is valid here because ascending was checked above.
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        if (it != ids.end() && *it == id)
            return qsizetype(it - ids.begin());
        from = forward ? id + 1 : id - 1;
    }
    return std::nullopt;
}

qsizetype Recordset::Impl::findFrom(qsizetype start, Direction dir, const QString& criterion,
                                   const QVariantList& binds)
{
    if (const auto byKey = findByKey(start, dir, criterion, binds))
        return *byKey;
    Impl& d = *this;
    const auto& ids = d.rows->rowids;
    const qsizetype n = qsizetype(ids.size());
    // The window starts at 128 rows and doubles after each miss, up to 8192. A near match costs
    // one small query, and a far one a few large ones.
    qsizetype chunk = 128;
    qsizetype at = start;
    const QString head = QStringLiteral("SELECT rowid FROM ") + Database::quoteIdentifier(d.table)
        + QStringLiteral(" WHERE (") + criterion + QStringLiteral(") AND rowid IN (");
    while (dir == Direction::Forward ? at < n : at >= 0) {
        // Forward covers [at, at+chunk); backward covers the chunk ending at at. Example: backward
        // from 200 with chunk 128 reads positions 73 to 200.
        const qsizetype lo = dir == Direction::Forward ? at : std::max<qsizetype>(0, at - chunk + 1);
        const qsizetype hi = dir == Direction::Forward ? std::min(n, at + chunk) : at + 1; // [lo, hi)
        // A new statement is prepared for each chunk, because the number of placeholders changes
        // with the chunk size.
        SqliteStatement st(d.db->handle(), head + sqlPlaceholders(hi - lo) + QLatin1Char(')'));
        st.bind(binds);
        const int first = int(binds.size()) + 1;
        for (qsizetype i = lo; i < hi; ++i)
            st.bindInt64(first + int(i - lo), ids[size_t(i)]);
        std::unordered_set<qint64> hits;
        while (st.step())
            hits.insert(st.int64(0));
        // SQLite returns the hits in no set order, so the chunk is walked in the set's own order
        // to pick the one nearest the start.
        if (!hits.empty()) {
            if (dir == Direction::Forward) {
                for (qsizetype i = lo; i < hi; ++i)
                    if (hits.count(ids[size_t(i)]))
                        return i;
            } else {
                for (qsizetype i = hi - 1; i >= lo; --i)
                    if (hits.count(ids[size_t(i)]))
                        return i;
            }
        }
        // The next window begins just past this one, in the direction of the search.
        at = dir == Direction::Forward ? hi : lo - 1;
        chunk = std::min<qsizetype>(chunk * 2, 8192);
    }
    // Also reached at once when start is already outside the set.
    return -1;
}

bool Recordset::Impl::finishFind(qsizetype found)
{
    // noMatch is set by every find. A miss leaves pos and index as they were.
    noMatch = found < 0;
    if (found >= 0)
        setRow(found);
    return found >= 0;
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    // findFirst and findLast search from the set's first or last row, whatever the position. On an
    // empty set findLast starts at -1 and finds nothing.
    return d->finishFind(d->findFrom(0, Impl::Direction::Forward, criterion, binds));
}

bool Recordset::findLast(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    return d->finishFind(d->findFrom(d->size() - 1, Impl::Direction::Backward, criterion, binds));
}

bool Recordset::findNext(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    // findNext starts after the current row. After a deletion it starts at index itself, the row
    // that took the deleted one's slot. From EOF it starts at size(), which finds nothing.
    qsizetype start = d->size();
    switch (d->pos) {
    case Impl::Pos::Bof: start = 0; break;
    case Impl::Pos::Row: start = d->index + 1; break;
    case Impl::Pos::Deleted: start = d->index; break;
    case Impl::Pos::Eof: break;
    }
    return d->finishFind(d->findFrom(start, Impl::Direction::Forward, criterion, binds));
}

bool Recordset::findPrevious(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    // findPrevious starts before the current or deleted slot, and at the last row from EOF. From
    // BOF it starts at -1 and finds nothing.
    qsizetype start = -1;
    switch (d->pos) {
    case Impl::Pos::Eof: start = d->size() - 1; break;
    case Impl::Pos::Row:
    case Impl::Pos::Deleted: start = d->index - 1; break;
    case Impl::Pos::Bof: break;
    }
    return d->finishFind(d->findFrom(start, Impl::Direction::Backward, criterion, binds));
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

} // namespace qv
