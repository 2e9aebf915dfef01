#include "app/SubsystemWiring.h"

namespace qv {

void wireOnline(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
