#include "app/SubsystemWiring.h"

#include "cluster/ui/ClusterStart.h"
#include "entry/LookupServices.h"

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
        // The pop-up menu's copy and return items go back to the cluster
        // windows; the other hand-backs keep their receiver.
        LookupServices& s = lookupServices();
        auto others = s.clusterHandBack;
        s.clusterHandBack = [others](const QString& item, const QString& tag) {
            if (item == QLatin1String("mnuPopCopyToLog") || item == QLatin1String("mnuPopCopyToLog2")
                || item == QLatin1String("mnuPopRigReturn"))
                clusterPopUpChosen(item);
            else if (others)
                others(item, tag);
        };
    });
}

} // namespace qv
