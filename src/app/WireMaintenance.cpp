#include "app/SubsystemWiring.h"
#include "app/FrameWindows.h"

#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "entry/EntryCore.h"
#include "entry/LogForm.h"
#include "entry/lotw/LoTWUserList.h"
#include "logdb/ui/FileMaintenanceWindow.h"
#include "logdb/ui/NewDatabaseWindow.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/OpenWindow.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/updates/UpdateStatusWindow.h"
#include "callsign/ui/PrefixManagerWindow.h"
#include "convert/WindowForms.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/UserConfig.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace qv {

namespace {

// These windows open at their size hint, in the middle of the frame's area
// unless told where.
ChildOpening atSizeHint(std::optional<QPoint> at = std::nullopt)
{
    ChildOpening how;
    how.at = at;
    how.size = ChildOpening::Size::Hint;
    return how;
}

EntryCore* entryCore(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

// One File Maintenance window, brought to the front when it is open already.
void openFileMaintenance(LogMdi& frame)
{
    openChild<FileMaintenanceWindow>(frame, QStringLiteral("frmRestoreBackup"), [&frame] {
        setHelpPage(FileMaintenanceWindow::helpPage());
        QPointer<LogMdi> at(&frame);
        FileMaintenanceWindow::Links links;
        links.loadedLog = [] { return logContext().LogTableName; };
        links.showLogRecords = [at](qint64 records) {
            if (at)
                at->setStatusPanel(2, QStringLiteral("Records: ") + QString::number(records));
        };
        links.closeOpenLog = [at] {
            if (EntryCore* core = at ? entryCore(*at) : nullptr)
                core->closeLogDatabase();
        };
        links.checkValidDatabase = [at] {
            if (EntryCore* core = at ? entryCore(*at) : nullptr)
                core->checkAwardSet();
        };
        links.restoreDefaults = [at] {
            GridLayout::shared().RestoreDefaults();
            if (at && at->pageForm())
                at->pageForm()->AlignPageGrid();
        };
        links.closeWindow = [at](const QString& name) {
            if (!at)
                return false;
            QMdiSubWindow* sub = openSubWindow(at->mdiArea(), name);
            return sub && sub->close();
        };
        // The main window's close runs the shut-down with its quit question.
        links.quitProgram = [at] { return at && at->close(); };
        return new FileMaintenanceWindow(std::move(links));
    }, atSizeHint());
}

// The new-database window, modeless over the frame.
void showNewDatabaseWindow(LogMdi& frame)
{
    bool made = false;
    auto* w = openChild<NewDatabaseWindow>(frame, QStringLiteral("NEWDB"), [&frame, &made] {
        setHelpPage(NewDatabaseWindow::helpPage());
        QPointer<LogMdi> at(&frame);
        NewDatabaseWindow::Links links;
        links.loadedLog = [] { return logContext().LogTableName; };
        links.refreshEntryLogs = [at] {
            if (EntryCore* core = at ? entryCore(*at) : nullptr)
                core->GetTable();
        };
        links.closed = [at] {
            if (!at || !at->logEntry() || !at->logEntry()->window())
                return;
            if (auto* sub = qobject_cast<QMdiSubWindow*>(at->logEntry()->window()->parentWidget()))
                at->mdiArea()->setActiveSubWindow(sub);
            if (at->logEntry()->callsignEnabled())
                at->logEntry()->focusCallsign();
        };
        made = true;
        return new NewDatabaseWindow(std::move(links));
    }, atSizeHint());
    if (!made)
        return;
    QPointer<LogMdi> at(&frame);
    // At the start-up without a log the frame then gives the entry window the
    // keyboard; this window, what a new operator needs first, stays in front.
    QTimer::singleShot(0, w, [w, at] {
        if (!at)
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()); sub && sub->isVisible())
            at->mdiArea()->setActiveSubWindow(sub);
    });
}

// The update-status window, modeless, near the frame's top left.
void openUpdateStatus(LogMdi& frame)
{
    const auto make = [] {
        setHelpPage(UpdateStatusWindow::helpPage());
        UpdateStatusWindow::Links links;
        links.clusterWindowOpen = [] { return IsFormLoaded(QStringLiteral("frmDXCluster")) || IsFormLoaded(QStringLiteral("frmDXClusterD")); };
        links.convertLoTWUserList = [] { return int(ConvertLoTWUserList()); };
        return new UpdateStatusWindow(std::move(links));
    };
    openChild<UpdateStatusWindow>(frame, QStringLiteral("frmUpdateStatus"), make, atSizeHint(QPoint(Twips::toPixels(2445), 0)));
}

// The prefix database manager, modeless; only for the callsigns of [USER]
// PrefixManagerCalls (the makers of prefix releases). Anyone else is told why
// nothing opens instead of finding the entry greyed.
void openPrefixManager(LogMdi& frame)
{
    if (!userConfig().PrefixManagerCallsigns.contains(userConfig().identity.OperatorCallsign, Qt::CaseInsensitive)) {
        Prompter::instance().message(
            QStringLiteral("The Prefix Database Manager makes new releases of the prefix database and is for its "
                           "administrators only.\r\nTheir callsigns are listed in PrefixManagerCalls of the [USER] "
                           "section of Quorvane.ini."),
            QStringLiteral("Prefix Database Manager"));
        return;
    }
    openChild<PrefixManagerWindow>(frame, QStringLiteral("frmUpdatePrefix"), [] {
        setHelpPage(PrefixManagerWindow::helpPage());
        return new PrefixManagerWindow;
    }, atSizeHint());
}

} // namespace

void wireMaintenance(SubsystemWiring& w)
{
    if (!w.frame)
        return;
    w.frame->showNewDatabaseWindow = [](LogMdi& frame) { showNewDatabaseWindow(frame); };
    w.frame->installCommands.push_back([](LogMdi& frame) {
        frame.setCommand(QStringLiteral("NewLog"), [&frame] { showNewDatabaseWindow(frame); });
        frame.setCommand(QStringLiteral("mnuMaintenance"), [&frame] { openFileMaintenance(frame); });
        frame.setCommand(QStringLiteral("mnuUpdates"), [&frame] { openUpdateStatus(frame); });
        frame.setCommand(QStringLiteral("mnuUpdatePrefixDB"), [&frame] { openPrefixManager(frame); });
    });
}

} // namespace qv
