/*
 * Finds the pick-list position that matches a stored QSO's band or mode. A band is matched first
 * by the exact value and then by any entry inside the frequency's band range. A mode is matched by
 * its listed spelling, ignoring letter case and blanks at either end.
 */
#include "entry/ShownQsoLists.h"

#include "convert/BandPlans.h"
#include "entry/EntryKeys.h"
#include "logdb/QsoRule.h"

namespace qv {

int bandListIndexFor(const QStringList& items, const QString& band)
{
    const double mhz = bandValue(band);
    // An empty or unreadable band gives no value above zero, so no entry can match it.
    if (mhz <= 0)
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (bandValue(items.at(i)) == mhz)
            return i;
    // A frequency outside every band gets the whole range back: no entry is its band.
    const BandRange range = GetBandRangeWide(mhz);
    if (range == BandRange{0, 250000})
        return -1;
    for (int i = 0; i < items.size(); ++i) {
        const double listed = bandValue(items.at(i));
        // Entries whose value is not above zero are skipped, so an entry that gives no value never
        // matches.
        if (listed > 0 && listed >= range.Low && listed <= range.High)
            return i;
    }
    return -1;
}

int modeListIndexFor(const QStringList& items, const QString& mode)
{
    const QString listed = ModeAsListed(mode, items);
    if (listed.isEmpty())
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).trimmed().compare(listed, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace qv
