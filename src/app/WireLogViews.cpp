#include "app/SubsystemWiring.h"
#include "entry/EntryCore.h"
#include "mainwindow/location/StationLocationFile.h"

namespace qv {

void wireLogViews(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    // LOAD takes the loaded log's station location from its file.
    w.frame->entryCreated.push_back([](LogMdi&, EntryCore& core) { core.checkSL = CheckSL; });
}

} // namespace qv
