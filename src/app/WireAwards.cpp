#include "app/SubsystemWiring.h"

#include "awards/EntryAwardChecks.h"

namespace qv {

void wireAwards(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // The award checks the entry window runs on Enter in Remarks.
    static EntryAwardChecks checks;
    w.frame->awardChecks = &checks;
}

} // namespace qv
