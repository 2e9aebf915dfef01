#include "app/SubsystemWiring.h"

#include "cluster/beacons/BeaconDatabase.h"
#include "cluster/ui/BeaconsWindow.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterStart.h"
#include "cluster/ui/SpotSendWindow.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/SpotTuner.h"
#include "entry/LookupServices.h"

namespace qv {

void wireCluster(SubsystemWiring& w)
{
    if (w.startup)
        w.startup->beaconupdater = [] { return beaconupdater(); };
    if (!w.frame)
        return;
    w.frame->showCluster = [](LogMdi& frame, int which) { showClusterWindow(frame, which); };
    w.frame->showBandMatrix = [](LogMdi& frame) { showBandMatrix(frame); };
    w.frame->installCommands.push_back([](LogMdi& frame) {
        LogMdi* f = &frame;
        frame.setCommand(QStringLiteral("mnuDXClusterOpen"), [f] { showClusterWindow(*f, 1); });
        frame.setCommand(QStringLiteral("mnuDXCluster2Start"), [f] { showClusterWindow(*f, 2); });
        frame.setCommand(QStringLiteral("mnuBeacons"), [f] { showBeaconsWindow(*f); });
        frame.setCommand(QStringLiteral("mnuDXClusterBandMatrix"), [f] { showBandMatrix(*f); });
        frame.setCommand(QStringLiteral("Toolbar1_Button10"), [f] { showSpotSendWindow(*f, true); });
        lookupServices().spotWindow = [f] { showSpotSendWindow(*f, false); };
        // The band view follows the rig: its frequency, and a spot tune that no
        // rig window ended.
        ClusterSession::instance().rigLogFreq = [] { return rig::RigContext::instance().RigLogFreq; };
        if (auto* tuner = dynamic_cast<rig::SpotTuner*>(installedSpotTuning()))
            tuner->setBandViewMove([](double kHz) {
                BandMatrixWindow* view = openBandMatrix();
                if (view && view->autoScroll())
                    view->positionmatrix2(kHz, view->band(), 0);
            });
        // The pop-up menu's copy and return items go back to the cluster
        // windows; the other hand-backs keep their receiver.
        LookupServices& s = lookupServices();
        auto others = s.clusterHandBack;
        s.clusterHandBack = [others](const QString& item, const QString& tag) {
            if (item == QLatin1String("mnuPopCopyToLog") || item == QLatin1String("mnuPopCopyToLog2")
                || item == QLatin1String("mnuPopRigReturn"))
                clusterPopUpChosen(item);
            else if (item == QLatin1String("mnuPopMatrixCopyTolog")) {
                if (BandMatrixWindow* view = openBandMatrix())
                    view->CopyToLog();
            } else if (others)
                others(item, tag);
        };
    });
}

} // namespace qv
