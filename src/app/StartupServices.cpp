#include "app/StartupServices.h"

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
    return s;
}

} // namespace qv
