#include "entry/StandardCountryLookup.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "callsign/PrefixInformation.h"

namespace qv {

void StandardCountryLookup::initiate()
{
    Initiateprefix();
    // The information window is loaded hidden at this point, so the switch
    // holds the stored choice before the first look-up.
    prefixInformation().formLoad();
}

} // namespace qv
