/*
 * Registers the cluster subsystem's hooks on the startup and frame wiring: a beacon updater for
 * startup, show hooks for the cluster windows and band matrix, and a command installer that the
 * frame later runs on itself. The installer binds menu and toolbar entries to window openers and
 * links the rig context and band-matrix window in both directions. The cluster session reads rig
 * frequencies through lambdas, and the rig pushes new frequencies into the band view. It also
 * chains the lookup services' cluster hand-back in front of whatever handler was already there.
 * The commands and hooks hold the frame by pointer or reference, so they rely on it staying alive.
 */
#include "app/SubsystemWiring.h"

#include "app/FrameWindows.h"
#include "cluster/beacons/BeaconDatabase.h"
#include "cluster/ui/BeaconsWindow.h"
#include "cluster/ui/BandMatrixWindow.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterStart.h"
#include "cluster/ui/SolarWindow.h"
#include "cluster/ui/SpotSendWindow.h"
#include "rig/frame/RigContext.h"
#include "rig/frame/SpotTuner.h"
#include "entry/LookupServices.h"
#include "callsign/LocatorStation.h"
#include "cluster/dxatlas/DxAtlasLink.h"
#include "cluster/dxatlas/DxAtlasWindow.h"
#include "cluster/locator/ClocWindow.h"
#include "cluster/locator/LocatorCalculator.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogEntryLink.h"
#include "platform/ProgramFolder.h"
#include "registers/map/MapLink.h"

#include <QAction>
#include <QLineEdit>

namespace qv {

namespace {
// The window is deleted when closed, registered with the frame and raised. Callers parent it to
// the frame.
void showOwned(LogMdi& frame, QWidget* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    frame.registerLoaded(w);
    bringToFront(w);
}

// Yields null when there is no entry link or its window is not a LogForm, so every caller checks
// the result.
LogForm* entryForm(LogMdi& frame)
{
    return frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
}

// The locator calculator, owned by the frame.
void openCloc(LogMdi& frame)
{
    // A true result means a window with this object name was already open, so no second calculator
    // is built.
    if (raiseOpenFloating(frame, QStringLiteral("frmCloc")))
        return;
    ClocWindow::Links links;
    // An unset rover hook reads as false instead of calling an empty function.
    links.roverMode = [] { return homeLocatorHooks().roverMode && homeLocatorHooks().roverMode(); };
    links.mapPageLoaded = [] { return mapPageLoaded(); };
    // The map is shown first when a show hook exists, then each named call that clocMapCalls
    // builds for this position is replayed in order.
    links.showOnMap = [](double lat, double lon, const QString& locator) {
        if (mapLink().show)
            mapLink().show();
        for (const auto& [name, args] : clocMapCalls(lat, lon, locator))
            mapCall(name, args);
    };
    // The entry form is looked up at each call, so a form closed after the calculator opened makes
    // this a no-op.
    links.roverText = [&frame](const QString& text) {
        LogForm* form = entryForm(frame);
        if (!form)
            return;
        form->core().RoverTitleText = text;
        // The rover title always changes, but only a new, unsaved record gets the text in its User
        // box, so a stored QSO keeps its value.
        if (form->core().Data1().isNewRecord())
            form->box(QsoField::User)->setText(text);
    };
    links.rebuildCaption = [] {
        if (homeLocatorHooks().rebuildCaption)
            homeLocatorHooks().rebuildCaption();
    };
    showOwned(frame, new ClocWindow(std::move(links), &frame));
}

// The DX Atlas link window; without DX Atlas it stays open without a link.
void openDxAtlas(LogMdi& frame)
{
    if (raiseOpenFloating(frame, QStringLiteral("frmDXAtlas")))
        return;
    DxAtlasSession::Links links;
    links.programFolder = ProgramFolder::root();
    links.stationLocator = [] { return stationPosition().StationLocator; };
    // A decimal comma becomes a point before parsing, so "14,074" reads as 14.074. With no entry
    // form, or unparsable text, the result is 0.0.
    links.logFrequencyMHz = [&frame] {
        LogForm* form = entryForm(frame);
        return form ? QString(form->box(QsoField::Band)->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : 0.0;
    };
    // Unticks the DX Atlas ON menu entry when the link drops, if that entry exists.
    links.linkOff = [&frame] {
        if (QAction* on = frame.menuEntry(QStringLiteral("mnuDXAtlasON")))
            on->setChecked(false);
    };
    showOwned(frame, new DxAtlasWindow(makeDxAtlasLink(), std::move(links), &frame));
}
} // namespace

// The startup hook is set even without a frame. Everything after the early return needs one.
void wireCluster(SubsystemWiring& w)
{
    if (w.startup)
        w.startup->beaconupdater = [] { return beaconupdater(); };
    if (!w.frame)
        return;
    w.frame->showCluster = [](LogMdi& frame, int which) { showClusterWindow(frame, which); };
    w.frame->showBandMatrix = [](LogMdi& frame) { showBandMatrix(frame); };
    // Runs once the frame exists; f lets the stored commands reach it without capturing the
    // lambda's own parameter.
    w.frame->installCommands.push_back([](LogMdi& frame) {
        LogMdi* f = &frame;
        frame.setCommand(QStringLiteral("mnuDXClusterOpen"), [f] { showClusterWindow(*f, 1); });
        frame.setCommand(QStringLiteral("mnuDXCluster2Start"), [f] { showClusterWindow(*f, 2); });
        frame.setCommand(QStringLiteral("mnuBeacons"), [f] { showBeaconsWindow(*f); });
        frame.setCommand(QStringLiteral("mnuSolar"), [f] { showSolarWindow(*f); });
        frame.setCommand(QStringLiteral("mnuDXClusterBandMatrix"), [f] { showBandMatrix(*f); });
        frame.setCommand(QStringLiteral("mnuCloc"), [f] { openCloc(*f); });
        frame.setCommand(QStringLiteral("mnuDXAtlasOptions"), [f] { openDxAtlas(*f); });
        frame.setCommand(QStringLiteral("Toolbar1_Button10"), [f] { showSpotSendWindow(*f, true); });
        // Lookups open the spot window with false, while the toolbar button passes true.
        lookupServices().spotWindow = [f] { showSpotSendWindow(*f, false); };
        // The band view follows the rig: its frequency, and a spot tune that no
        // rig window ended.
        ClusterSession::instance().rigLogFreq = [] { return rig::RigContext::instance().RigLogFreq; };
        ClusterSession::instance().rigFreq = [] { return rig::RigContext::instance().RigFreq; };
        // A new frequency a rig window hands over moves the band view while
        // "Enable Auto-scrolling" is ticked; the same one again (each poll of
        // a quiet rig) leaves the view where the operator scrolled it.
        rig::RigContext::instance().bandViewFollow = [](double kHz, double offsetMHz) {
            // Shared by every call for the life of the program; -1 means nothing has been followed
            // yet. It only updates while the view is open and auto-scrolling.
            static double followed = -1;
            BandMatrixWindow* view = openBandMatrix();
            if (!view || !view->autoScroll())
                return;
            // The offset counts only when positive: 14074 kHz with 0.5 MHz gives 14574, and with 0
            // or a negative offset it gives 14074.
            const double at = kHz + (offsetMHz > 0 ? offsetMHz * 1000.0 : 0.0);
            // Exact equality: a poll repeating the same values returns here, so the operator's
            // manual scroll survives.
            if (at == followed)
                return;
            followed = at;
            view->positionmatrix2(kHz, view->band(), offsetMHz);
        };
        // Only a rig::SpotTuner gets the move hook. This path has no repeat check and always
        // passes a zero offset.
        if (auto* tuner = dynamic_cast<rig::SpotTuner*>(installedSpotTuning()))
            tuner->setBandViewMove([](double kHz) {
                BandMatrixWindow* view = openBandMatrix();
                if (view && view->autoScroll())
                    view->positionmatrix2(kHz, view->band(), 0);
            });
        // The pop-up menu's copy and return items go back to the cluster
        // windows; the other hand-backs keep their receiver.
        LookupServices& s = lookupServices();
        // The previous handler is copied before the replacement, so unrelated items still reach
        // it.
        auto others = s.clusterHandBack;
        s.clusterHandBack = [others](const QString& item, const QString& tag) {
            if (item == QLatin1String("mnuPopCopyToLog") || item == QLatin1String("mnuPopCopyToLog2")
                || item == QLatin1String("mnuPopRigReturn"))
                clusterPopUpChosen(item);
            else if (item == QLatin1String("mnuPopMatrixCopyTolog")) {
                // The matrix copy item does nothing unless the band matrix is open.
                if (BandMatrixWindow* view = openBandMatrix())
                    view->CopyToLog();
            } else if (others)
                others(item, tag);
        };
    });
}

} // namespace qv
