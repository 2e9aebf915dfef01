#include "app/SubsystemWiring.h"

#include "cluster/ui/ClusterStart.h"

namespace qv {

void wireCluster(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->showCluster = [](LogMdi& frame, int which) { showClusterWindow(frame, which); };
    w.frame->installCommands.push_back([](LogMdi& frame) {
        LogMdi* f = &frame;
        frame.setCommand(QStringLiteral("mnuDXClusterOpen"), [f] { showClusterWindow(*f, 1); });
        frame.setCommand(QStringLiteral("mnuDXCluster2Start"), [f] { showClusterWindow(*f, 2); });
    });
}

} // namespace qv
