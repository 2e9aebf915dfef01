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

// Shows a new window of the frame in the middle of its area.
void showCentred(LogMdi& frame, QWidget* w)
{
    QMdiSubWindow* sub = frame.addChild(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(sub->sizeHint().boundedTo(frame.mdiArea()->viewport()->size()));
    const QRect area = frame.mdiArea()->viewport()->rect();
    sub->move(qMax(0, (area.width() - sub->width()) / 2), qMax(0, (area.height() - sub->height()) / 2));
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
}

EntryCore* entryCore(LogMdi& frame)
{
    auto* form = frame.logEntry() ? qobject_cast<LogForm*>(frame.logEntry()->window()) : nullptr;
    return form ? &form->core() : nullptr;
}

// One File Maintenance window, brought to the front when it is open already.
void openFileMaintenance(LogMdi& frame)
{
    if (activateOpenWindow(frame, QStringLiteral("frmRestoreBackup")))
        return;
    setHelpPage(FileMaintenanceWindow::helpPage());
    QPointer<LogMdi> at(&frame);
    FileMaintenanceWindow::Links links;
    links.loadedLog = [] { return logContext().LogTableName; };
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
    showCentred(frame, new FileMaintenanceWindow(std::move(links)));
}

// The new-database window, modeless over the frame.
void showNewDatabaseWindow(LogMdi& frame)
{
    if (activateOpenWindow(frame, QStringLiteral("NEWDB")))
        return;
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
    auto* w = new NewDatabaseWindow(std::move(links));
    showCentred(frame, w);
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
    if (activateOpenWindow(frame, QStringLiteral("frmUpdateStatus")))
        return;
    setHelpPage(UpdateStatusWindow::helpPage());
    UpdateStatusWindow::Links links;
    links.clusterWindowOpen = [] { return IsFormLoaded(QStringLiteral("frmDXCluster")) || IsFormLoaded(QStringLiteral("frmDXClusterD")); };
    links.convertLoTWUserList = [] { return int(ConvertLoTWUserList()); };
    QMdiSubWindow* sub = frame.addChild(new UpdateStatusWindow(std::move(links)));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QRect area = frame.mdiArea()->viewport()->rect();
    sub->resize(sub->sizeHint().boundedTo(area.size()));
    sub->move(qBound(0, Twips::toPixels(2445), qMax(0, area.width() - sub->width())), 0);
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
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
    if (activateOpenWindow(frame, QStringLiteral("frmUpdatePrefix")))
        return;
    setHelpPage(PrefixManagerWindow::helpPage());
    showCentred(frame, new PrefixManagerWindow);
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
