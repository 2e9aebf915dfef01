#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "station/StationProgram.h"
#include "station/ui/HamCapWindow.h"
#include "station/ui/KeyerProgram.h"
#include "station/ui/RecorderWindow.h"
#include "station/ui/RotatorProgram.h"

#include "entry/EntryCore.h"

namespace qv {

void wireStation(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // The program links of this frame; the frame owns them once it exists.
    auto* station = new StationProgram;
    auto* rotator = new RotatorProgram;
    auto* keyer = new KeyerProgram;
    auto* hamCap = new HamCapProgram;
    w.followUps->udp = station->handOver();
    w.frame->waitingIntakeQsos = [station] { return station->links().queue().waiting(); };
    w.followUps->keyer = keyer;
    // The keyer hears the entry window's keys and its callsign road.
    w.frame->entryCreated.push_back([keyer](LogMdi&, EntryCore& core) {
        keyer->entryCreated(core);
        core.hotKeyHandler = [keyer](int action, int memory) { keyer->hotKey(action, memory); };
    });
    w.frame->installCommands.push_back([station, rotator, keyer, hamCap](LogMdi& frame) {
        station->setParent(&frame);
        station->install(frame);
        rotator->setParent(&frame);
        rotator->install(frame);
        keyer->setParent(&frame);
        keyer->install(frame);
        hamCap->setParent(&frame);
        hamCap->install(frame);
        installRecorder(frame);
    });
    // The entry window's start-up opens the amplifier window after the rig
    // windows, and starts the outside rotator program.
    w.frame->startDeviceWindows.push_back([station, rotator, keyer, hamCap](LogMdi&) {
        station->startAmpWithProgram();
        rotator->startWithLog();
        keyer->startWithLog();
        hamCap->startWithLog();
    });
}

} // namespace qv
