#include "app/StartupServices.h"

#include "entry/StandardCountryLookup.h"

namespace qv {

StartForm::Services startupServices()
{
    StartForm::Services s;
    // The beacon and rig databases come with the cluster and rig windows; until
    // then there is nothing to take in.
    s.beaconupdater = [] { return false; };
    s.RigUpdater = [] { return false; };
    return s;
}

LogMdi::Services frameServices()
{
    LogMdi::Services s;
    // The running program resolves through the prefix database (or the Club Log
    // country file when switched on); the entry window opens it at its load.
    static StandardCountryLookup countries;
    s.countries = &countries;
    return s;
}

} // namespace qv
