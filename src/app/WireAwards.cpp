#include "app/SubsystemWiring.h"

namespace qv {

void wireAwards(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
