#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "station/StationProgram.h"
#include "station/ui/RotatorProgram.h"

namespace qv {

void wireStation(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // The program links of this frame; the frame owns them once it exists.
    auto* station = new StationProgram;
    auto* rotator = new RotatorProgram;
    w.followUps->udp = station->handOver();
    w.frame->installCommands.push_back([station, rotator](LogMdi& frame) {
        station->setParent(&frame);
        station->install(frame);
        rotator->setParent(&frame);
        rotator->install(frame);
    });
    // The entry window's start-up opens the amplifier window after the rig
    // windows, and starts the outside rotator program.
    w.frame->startDeviceWindows.push_back([station, rotator](LogMdi&) {
        station->startAmpWithProgram();
        rotator->startWithLog();
    });
}

} // namespace qv
