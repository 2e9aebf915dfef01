#include "app/SubsystemWiring.h"

namespace qv {

void wireLogViews(SubsystemWiring& w)
{
    (void)w;
}

} // namespace qv
