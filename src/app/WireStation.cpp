#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "station/StationProgram.h"

namespace qv {

void wireStation(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // The program links of this frame; the frame owns them once it exists.
    auto* station = new StationProgram;
    w.followUps->udp = station->handOver();
    w.frame->waitingIntakeQsos = [station] { return station->links().queue().waiting(); };
    w.frame->installCommands.push_back([station](LogMdi& frame) {
        station->setParent(&frame);
        station->install(frame);
    });
    // The entry window's start-up opens the amplifier window after the rig windows.
    w.frame->startDeviceWindows.push_back([station](LogMdi&) { station->startAmpWithProgram(); });
}

} // namespace qv
