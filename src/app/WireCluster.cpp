#include "app/SubsystemWiring.h"

namespace qv {

void wireCluster(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
