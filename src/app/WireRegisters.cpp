/*
 * Gives the frame its register and report commands: QSO charts, the DXCC log report, the DX
 * hunter, WPX, the band map, the DXCC and WAZ band reports and the grid squares, with the dynamic
 * map installed first. It also fills the entity-chart and band-display entries of the shared
 * look-up services and makes the band-display menu switches act on the window. Windows inside the
 * frame's area are added as sub-windows that delete themselves on close. Floating windows are
 * parented to the frame and registered with registerLoaded so the shut-down closes them. The band
 * display is held in one static QPointer, so at most one exists at a time.
 */
#include "app/SubsystemWiring.h"

#include "app/FrameWindows.h"
#include "app/GridSquareWiring.h"

#include "awards/AwardRegister.h"
#include "awards/EntityChart.h"
#include "entry/EntryBoxesArea.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "entry/LookupServices.h"
#include "mainwindow/MenuSwitches.h"
#include "registers/band/BandDisplayWindow.h"
#include "registers/band/BandMapWindow.h"
#include "registers/band/BandReportWindow.h"
#include "mainwindow/LogEntryLink.h"
#include "platform/ProgramFolder.h"
#include "registers/charts/EntityChartWindow.h"
#include "registers/reports/DxccLogReportWindow.h"
#include "registers/wpx/WpxWindow.h"
#include "registers/hunter/DxHunterWindow.h"
#include "registers/charts/QsoChartWindow.h"
#include "settings/UserConfig.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace qv {

namespace {

// Wraps the window in an MDI sub-window that deletes itself when closed, then shows it.
void showChild(LogMdi& frame, QWidget* w)
{
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

// The entry window's own database path comes first. When that is empty and the configuration names
// a log, the path falls back to Logs/<name> under the program folder; otherwise it stays empty.
QString logDatabasePath(LogMdi& frame)
{
    LogEntryLink* entry = frame.logEntry();
    QString path = entry ? entry->logDatabasePath() : QString();
    if (path.isEmpty() && !userConfig().LogDatabaseName.isEmpty())
        path = ProgramFolder::path(QStringLiteral("Logs/") + userConfig().LogDatabaseName);
    return path;
}

void openQsoCharts(LogMdi& frame)
{
    // One chart window: when activateOpenWindow reports "frmGraph" open, nothing new is made.
    if (activateOpenWindow(frame, QStringLiteral("frmGraph")))
        return;
    auto* w = new QsoChartWindow(logDatabasePath(frame), userConfig().LogDatabaseName, logContext().LogTableName);
    // A chart window that fails to open is deleted and nothing is shown.
    if (!w->open()) {
        delete w;
        return;
    }
    focusEntryWhenClosed(frame, w);
    showChild(frame, w);
}

// The File Maintenance window, as its menu entry opens it.
void triggerFileMaintenance(LogMdi& frame)
{
    // Goes through the menu action, so the window opens just as the "mnuMaintenance" command opens
    // it. Nothing happens when the frame has no such entry.
    if (QAction* a = frame.menuEntry(QStringLiteral("mnuMaintenance")))
        a->activate(QAction::Trigger);
}

// The band display: one floating window of the frame, made on first use.
QPointer<BandDisplayWindow>& bandDisplayWindow()
{
    // The QPointer turns null when the window is destroyed, so the next loadBandDisplay builds a
    // fresh one.
    static QPointer<BandDisplayWindow> window;
    return window;
}

BandDisplayWindow* loadBandDisplay(LogMdi& frame)
{
    // An existing window is returned as it is; a new one takes the band-display mode switched on
    // in MenuSwitches at this moment.
    QPointer<BandDisplayWindow>& w = bandDisplayWindow();
    if (w)
        return w;
    BandDisplayWindow::Links links;
    links.registerPath = [] { return awardRegisterPath(QStringLiteral("DXCC.MDB")); };
    links.openFileMaintenance = [&frame] { triggerFileMaintenance(frame); };
    w = new BandDisplayWindow(MenuSwitches::shared().bandDisplayMode(), std::move(links), &frame);
    frame.registerLoaded(w);
    return w;
}

void showBandDisplay(LogMdi& frame)
{
    bringToFront(loadBandDisplay(frame));
}

// A new band set is laid out by a new load: the open window is unloaded first.
void reloadBandDisplay(LogMdi& frame)
{
    // The window is deleted, not only closed, so the QPointer is null before showBandDisplay runs.
    // That makes loadBandDisplay build a new window with the newly chosen layout instead of
    // returning the old one.
    if (BandDisplayWindow* w = bandDisplayWindow()) {
        w->close();
        delete w;
    }
    showBandDisplay(frame);
}

void openBandReport(LogMdi& frame, const BandReportKind& kind)
{
    // The DXCC and WAZ kinds each carry their own object name, so each kind has at most one window
    // open.
    if (raiseOpenFloating(frame, kind.objectName))
        return;
    BandReportWindow::Links links;
    // The path and table are copied as values when the window opens; the register path, by
    // contrast, is looked up each time the window calls for it.
    links.logDatabasePath = logDatabasePath(frame);
    links.logTable = logContext().LogTableName;
    links.registerPath = [] { return awardRegisterPath(QStringLiteral("WAZ.MDB")); };
    links.openFileMaintenance = [&frame] { triggerFileMaintenance(frame); };
    links.entryBoxes = [&frame] {
        return entryBoxesArea(frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr);
    };
    auto* w = new BandReportWindow(kind, std::move(links), &frame);
    focusEntryWhenClosed(frame, w);
    frame.registerLoaded(w);
    bringToFront(w);
}

void openBandMap(LogMdi& frame)
{
    if (activateOpenWindow(frame, QStringLiteral("frmBandMap")))
        return;
    BandMapWindow::Links links;
    links.registerPath = [] { return awardRegisterPath(QStringLiteral("DXCC.MDB")); };
    links.openFileMaintenance = [&frame] { triggerFileMaintenance(frame); };
    auto* w = new BandMapWindow(std::move(links));
    focusEntryWhenClosed(frame, w);
    showChild(frame, w);
}

// The DXCC log report, owned by the frame or detached; an open copy is
// unloaded first.
void openDxccLogReport(LogMdi& frame, bool detached)
{
    // Any open DXCC log report is closed before the new one is made, whether it was owned by the
    // frame or detached.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDXCCDisplay") && qobject_cast<DxccLogReportWindow*>(w))
            w->close();
    DxccLogReportWindow::Links links;
    links.logDatabasePath = logDatabasePath(frame);
    links.logTable = logContext().LogTableName;
    links.registerPath = [] { return awardRegisterPath(QStringLiteral("DXCC.MDB")); };
    links.openFileMaintenance = [&frame] { triggerFileMaintenance(frame); };
    // Detached, the report has no parent and is not owned by the frame. Either way it is its own
    // top-level window.
    auto* w = new DxccLogReportWindow(std::move(links), detached ? nullptr : &frame, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    focusEntryWhenClosed(frame, w);
    // The shut-down closes it too, detached or not.
    frame.registerLoaded(w);
    bringToFront(w);
}

void openWpxReport(LogMdi& frame)
{
    if (raiseOpenFloating(frame, QStringLiteral("frmWPX")))
        return;
    WpxWindow::Links links;
    links.logDatabasePath = logDatabasePath(frame);
    links.logTable = logContext().LogTableName;
    links.showQso = [&frame](qlonglong qsoNo) {
        LogEntryLink* entry = frame.logEntry();
        // With no entry window the QSO cannot be shown, and false is returned.
        return entry && entry->showQsoNo(qsoNo);
    };
    auto* w = new WpxWindow(std::move(links), &frame);
    // Parented to the frame but shown as a separate window.
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    focusEntryWhenClosed(frame, w);
    frame.registerLoaded(w);
    bringToFront(w);
}

void openDxHunter(LogMdi& frame)
{
    if (activateOpenWindow(frame, QStringLiteral("frmDXHunter")))
        return;
    auto* w = new DxHunterWindow(logDatabasePath(frame), logContext().LogTableName);
    // The window's own position is read before addChild wraps it in a sub-window.
    const QPoint at = w->pos();
    focusEntryWhenClosed(frame, w);
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The stored place, kept inside the frame's window area.
    const QRect area = frame.mdiArea()->viewport()->rect();
    // The sub-window is sized before the move so that its width and height are final for the
    // bounds.
    sub->adjustSize();
    // Each coordinate is held between 0 and the area size minus the sub-window size. With an area
    // 800 wide, a sub-window 300 wide and a stored x of 650, x becomes 500. A sub-window wider
    // than the area goes to x 0.
    sub->move(qBound(0, at.x(), qMax(0, area.width() - sub->width())), qBound(0, at.y(), qMax(0, area.height() - sub->height())));
    sub->show();
}

// The entity chart: one window in the frame, shown by its caller.
// The country chart: a window of its own of the frame, so that a report that
// floats above the frame (where it is mostly asked from) does not cover it;
// it comes to the front each time it is asked for.
EntityChart* entityChartWindow(LogMdi& frame)
{
    // Only direct children that are windows count. The first one found is brought to the front and
    // returned instead of making another.
    for (QWidget* open : frame.findChildren<EntityChartWindow*>(Qt::FindDirectChildrenOnly))
        if (open->isWindow()) {
            bringToFront(open);
            return static_cast<EntityChartWindow*>(open);
        }
    auto* w = new EntityChartWindow(logDatabasePath(frame), logContext().LogTableName, &frame);
    w->setWindowFlag(Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    focusEntryWhenClosed(frame, w);
    frame.registerLoaded(w);
    // The window takes its stored place from the settings before its caller shows it.
    w->placeFromSettings();
    return w;
}

} // namespace

void wireRegisters(SubsystemWiring& w)
{
    // Without a frame nothing is wired, the map included.
    if (!w.frame)
        return;
    // installMap pushes its own install step first, so the map's commands and links are set before
    // the steps below run.
    installMap(w);
    w.frame->installCommands.push_back([](LogMdi& frame) {
        frame.setCommand(QStringLiteral("mnuCharts"), [&frame] { openQsoCharts(frame); });
        frame.setCommand(QStringLiteral("mnuDXCCDisplay0"), [&frame] { openDxccLogReport(frame, false); });
        frame.setCommand(QStringLiteral("mnuDXCCDisplay1"), [&frame] { openDxccLogReport(frame, true); });
        frame.setCommand(QStringLiteral("mnuDXHunter"), [&frame] { openDxHunter(frame); });
        frame.setCommand(QStringLiteral("mnuLogWPX"), [&frame] { openWpxReport(frame); });
        frame.setCommand(QStringLiteral("mnuBandMap"), [&frame] { openBandMap(frame); });
        frame.setCommand(QStringLiteral("mnuDXCCBandDisplay"), [&frame] { openBandReport(frame, dxccBandReportKind()); });
        frame.setCommand(QStringLiteral("mnuReportWAZMap"), [&frame] { openBandReport(frame, wazBandReportKind()); });
        installGridSquareCommands(frame);

        // The entity chart's opener reuses or builds the chart window through entityChartWindow.
        setEntityChartOpener([&frame] { return entityChartWindow(frame); });
        LookupServices& lookups = lookupServices();
        // The entity code is handed on as text.
        lookups.entityChart = [](int code, const QString& country) { openEntityChart(QString::number(code), country); };
        lookups.bandDisplay = [&frame](int code) {
            // Makes the band display if needed, fills it for the entity code, then shows and
            // raises it.
            BandDisplayWindow* w = loadBandDisplay(frame);
            w->GetdataBandDisplay(code);
            w->show();
            w->raise();
        };
        // Refills the band display without showing or raising it.
        lookups.bandDisplayRefill = [&frame](int code) { loadBandDisplay(frame)->GetdataBandDisplay(code); };
        // The menu's switches flip first (their own handlers were connected
        // when the menus were made); the window follows them.
        if (QAction* a = frame.menuEntry(QStringLiteral("mnuBandDisplayAuto")))
            QObject::connect(a, &QAction::triggered, &frame, [&frame] {
                // Only ticking shows the display; unticking leaves an open window as it is.
                if (MenuSwitches::shared().isChecked(QStringLiteral("mnuBandDisplayAuto")))
                    showBandDisplay(frame);
            });
        // Ticked from an earlier session: the entry window's start-up shows it.
        // Opened by the start: in front, the keyboard left in the entry window.
        lookups.bandDisplayStartup = [&frame] {
            if (QWidget* w = loadBandDisplay(frame)) {
                w->show();
                w->raise();
            }
        };
        // Choosing any band-display layout rebuilds the window so that the new layout takes
        // effect.
        for (int i = 0; i < MenuSwitches::BandDisplayLayouts; ++i)
            if (QAction* a = frame.menuEntry(MenuSwitches::bandDisplayOptionName(i)))
                QObject::connect(a, &QAction::triggered, &frame, [&frame] { reloadBandDisplay(frame); });
    });
}

} // namespace qv
