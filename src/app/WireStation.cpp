#include "app/SubsystemWiring.h"

namespace qv {

void wireStation(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
