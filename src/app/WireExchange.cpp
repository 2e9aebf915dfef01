#include "app/SubsystemWiring.h"

namespace qv {

void wireExchange(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
