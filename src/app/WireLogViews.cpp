#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "entry/EntryCore.h"
#include "mainwindow/location/StationLocationFile.h"
#include "mainwindow/remote/RemoteCopy.h"

namespace qv {

void wireLogViews(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // Each saved QSO copied into the remote log database while copying is on.
    if (w.followUps)
        w.followUps->remote = &RemoteCopy::shared();
    // LOAD takes the loaded log's station location from its file.
    w.frame->entryCreated.push_back([](LogMdi&, EntryCore& core) { core.checkSL = CheckSL; });
}

} // namespace qv
