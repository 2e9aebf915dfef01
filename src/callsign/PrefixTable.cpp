/*
 * Builds and searches the in-memory prefix table. The constructor upper-cases every PX, sorts the
 * records, drops rows equal in every field, and then builds three things: a PX range index,
 * per-code lists of main records and first records, and the longest PX that only cut-down
 * candidates reach. Every search goes through these indexes or the sorted order. findPx,
 * findMainRecord, findCode and findFirst move current_ to the record found, while peekPx leaves it
 * alone.
 */
#include "callsign/PrefixTable.h"

#include <algorithm>
#include <numeric>

namespace qv {

PrefixTable::PrefixTable(std::vector<PrefixRecord> records, Order order)
    : records_(std::move(records))
{
    // Upper-casing before sorting and indexing makes the byPx_ keys match lookup, which
    // upper-cases its query as well.
    for (PrefixRecord& r : records_)
        r.PX = r.PX.toUpper();
    // The union drops rows that are equal in every field.
    auto fullLess = [](const PrefixRecord& a, const PrefixRecord& b) {
        if (a.PX != b.PX)
            return a.PX > b.PX;
        if (a.Date != b.Date)
            return a.Date > b.Date;
        return a.DelDate < b.DelDate;
    };
    auto pxDateLess = [](const PrefixRecord& a, const PrefixRecord& b) {
        if (a.PX != b.PX)
            return a.PX > b.PX;
        return a.Date > b.Date;
    };
    // The order is found on positions and the records then moved into it in
    // place: sorting the records themselves would hold a second copy of the
    // whole table on the way.
    std::vector<int> sortedFrom(records_.size());
    // sortedFrom starts as the identity 0..n-1; the stable sort reorders these positions, so
    // records with equal keys keep their input order.
    std::iota(sortedFrom.begin(), sortedFrom.end(), 0);
    auto byRecord = [this](auto less) {
        return [this, less](int a, int b) { return less(records_[size_t(a)], records_[size_t(b)]); };
    };
    if (order == Order::Full)
        std::stable_sort(sortedFrom.begin(), sortedFrom.end(), byRecord(fullLess));
    else
        std::stable_sort(sortedFrom.begin(), sortedFrom.end(), byRecord(pxDateLess));
    // Position i takes the record sortedFrom[i]: each cycle of the permutation is
    // walked once with swaps.
    for (size_t i = 0; i < sortedFrom.size(); ++i) {
        // A negative entry marks a position already filled while walking an earlier cycle.
        if (sortedFrom[i] < 0)
            continue;
        // For sortedFrom {2,0,1}, position 0 holds r0 aside, takes r2, position 2 takes r1, and
        // position 1 reaches from == 0 and takes the held r0, giving {r2,r0,r1}.
        size_t at = i;
        PrefixRecord held = std::move(records_[i]);
        for (;;) {
            const size_t from = size_t(sortedFrom[at]);
            sortedFrom[at] = -1;
            if (from == i) {
                records_[at] = std::move(held);
                break;
            }
            records_[at] = std::move(records_[from]);
            at = from;
        }
    }
    auto same = [](const PrefixRecord& a, const PrefixRecord& b) {
        return a.PX == b.PX && a.Date == b.Date && a.DelDate == b.DelDate && a.Continent == b.Continent
            && a.Country == b.Country && a.CQZ == b.CQZ && a.ITUZ == b.ITUZ && a.Status == b.Status
            && a.PLen == b.PLen && a.Position == b.Position && a.Code == b.Code && a.Capital == b.Capital
            && a.Map == b.Map && a.Remarks == b.Remarks && a.TimeOffset == b.TimeOffset;
    };
    // std::unique removes each row that equals the row kept just before it, compared on all
    // fifteen fields.
    records_.erase(std::unique(records_.begin(), records_.end(), same), records_.end());

    // Sorting keeps each PX's rows contiguous, so the first row of a PX opens its range and each
    // later row moves the range end to one past itself.
    for (int i = 0; i < recordCount(); ++i) {
        const PrefixRecord& r = records_[size_t(i)];
        auto it = byPx_.find(r.PX);
        if (it == byPx_.end())
            byPx_.insert(r.PX, {i, i + 1});
        else
            it->second = i + 1;
        // Main records are pushed in table order, so findMainRecord meets the newest start date
        // first.
        if (r.PLen == 99)
            mainByCode_[r.Code].push_back(i);
        // Only the first position seen for a code is kept.
        if (!firstByCode_.contains(r.Code))
            firstByCode_.insert(r.Code, i);
        // A whole-call record (PLen equal to its own length) is reached by the
        // whole call; main records by their code.
        if (r.PLen != 99 && r.PLen != r.PX.size())
            longestCandidatePx_ = std::max(longestCandidatePx_, int(r.PX.size()));
    }
}

const PrefixRecord* PrefixTable::current() const
{
    // current_ is -1 until a search succeeds or setCurrentIndex gets a valid index.
    return current_ >= 0 ? &records_[size_t(current_)] : nullptr;
}

int PrefixTable::lookup(const QString& px, const std::function<bool(const PrefixRecord&)>& test) const
{
    auto it = byPx_.constFind(px.toUpper());
    if (it == byPx_.constEnd())
        return -1;
    // The range is scanned in sorted order, so among the rows that pass the test, the one with the
    // newest start date wins.
    for (int i = it->first; i < it->second; ++i) {
        if (test(records_[size_t(i)]))
            return i;
    }
    return -1;
}

const PrefixRecord* PrefixTable::findPx(const QString& px, const std::function<bool(const PrefixRecord&)>& test)
{
    const int i = lookup(px, test);
    if (i < 0)
        return nullptr;
    // Only a hit moves the current record; a miss leaves the previous record current.
    current_ = i;
    return &records_[size_t(i)];
}

const PrefixRecord* PrefixTable::peekPx(const QString& px,
                                            const std::function<bool(const PrefixRecord&)>& test) const
{
    const int i = lookup(px, test);
    return i < 0 ? nullptr : &records_[size_t(i)];
}

const PrefixRecord* PrefixTable::findMainRecord(int code, const QDate& day)
{
    auto it = mainByCode_.constFind(code);
    if (it == mainByCode_.constEnd())
        return nullptr;
    for (int i : *it) {
        if (records_[size_t(i)].validOn(day)) {
            current_ = i;
            return &records_[size_t(i)];
        }
    }
    return nullptr;
}

const PrefixRecord* PrefixTable::findCode(int code)
{
    auto it = firstByCode_.constFind(code);
    if (it == firstByCode_.constEnd())
        return nullptr;
    // Dates and PLen are not checked, so this may return an expired or whole-call record.
    current_ = *it;
    return &records_[size_t(current_)];
}

const PrefixRecord* PrefixTable::findFirst(const std::function<bool(const PrefixRecord&)>& test)
{
    // This is a linear scan over the whole table, so its cost grows with the record count.
    for (int i = 0; i < recordCount(); ++i) {
        if (test(records_[size_t(i)])) {
            current_ = i;
            return &records_[size_t(i)];
        }
    }
    return nullptr;
}

} // namespace qv
