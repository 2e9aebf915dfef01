#pragma once

#include "mainwindow/LogMdi.h"
#include "mainwindow/StartForm.h"

namespace qv {

class ProgramFollowUps;

// What one subsystem adds to the running program. Each wire function is called
// twice: once while the splash's services are made (startup set, the others
// null), once while the frame's are (frame and followUps set, startup null).
// A subsystem gives its menu entries their commands through
// frame->installCommands, and its save steps through followUps.
struct SubsystemWiring {
    StartForm::Services* startup = nullptr;
    LogMdi::Services* frame = nullptr;
    ProgramFollowUps* followUps = nullptr;
};

// One per subsystem above the frame, each in its own Wire<Subsystem>.cpp.
void wireLogViews(SubsystemWiring& w);
void wireAwards(SubsystemWiring& w);
void wireRegisters(SubsystemWiring& w);
// The dynamic map, part of the registers' wiring.
void installMap(SubsystemWiring& w);
void wireExchange(SubsystemWiring& w);
void wireCluster(SubsystemWiring& w);
void wireRig(SubsystemWiring& w);
void wireStation(SubsystemWiring& w);
void wireQsl(SubsystemWiring& w);
void wireOnline(SubsystemWiring& w);
// The entry window's look-ups (search panels, shared pop-up menu).
void wireLookups(SubsystemWiring& w);
// The log-entry window's own menu entries (contest and speed modes, net).
void wireEntry(SubsystemWiring& w);
// The new-database and File Maintenance windows.
void wireMaintenance(SubsystemWiring& w);

} // namespace qv
