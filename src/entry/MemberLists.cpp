// The member lists and info links of the callsign road.
#include "entry/EntryCore.h"

namespace qv {

void EntryCore::memberListsLookUp(const QString& callsign)
{
    (void)callsign;
}

bool EntryCore::checkinfolink(const QString& callsign)
{
    (void)callsign;
    return false;
}

} // namespace qv
