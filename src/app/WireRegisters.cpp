#include "app/SubsystemWiring.h"

namespace qv {

void wireRegisters(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
