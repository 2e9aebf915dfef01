#include "app/SubsystemWiring.h"

namespace qv {

void wireQsl(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
