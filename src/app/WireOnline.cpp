#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "online/lotw/ui/LoTWCommands.h"
#include "online/ui/OnlineProgram.h"

namespace qv {

void wireOnline(SubsystemWiring& w)
{
    if (!w.frame || !w.followUps)
        return;
    // Saves reach the uploads of whichever frame runs; each frame makes its own
    // (outbox, sender, message line, callbook look-ups) when its menus exist.
    static OnlineFollowUps uploads;
    w.followUps->uploads = &uploads;
    w.frame->installCommands.push_back([](LogMdi& frame) { new OnlineProgram(frame); });
    w.frame->installCommands.push_back([](LogMdi& frame) { installLoTWCommands(frame); });
}

} // namespace qv
