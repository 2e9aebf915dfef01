#include "app/SubsystemWiring.h"

namespace qv {

void wireRig(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
