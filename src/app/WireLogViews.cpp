#include "app/ProgramFollowUps.h"
#include "app/SubsystemWiring.h"
#include "entry/EntryCore.h"
#include "mainwindow/location/StationLocationFile.h"
#include "mainwindow/remote/RemoteCopy.h"

#include "mainwindow/maintenance/MaintenanceOpen.h"
#include "convert/SystemHelp.h"
#include "entry/LookupServices.h"
#include "mainwindow/notes/InfoLinkOpen.h"
#include "mainwindow/notes/NotePadOpen.h"
#include "mainwindow/notes/NotePadStore.h"
#include "mainwindow/plugins/PluginSearchOpen.h"
#include "mainwindow/viewers/AboutWindow.h"
#include "mainwindow/viewers/ViewTextWindow.h"
#include "mainwindow/viewers/WebWindowOpen.h"
#include "platform/Clock.h"
#include <QPointer>

namespace qv {

void wireLogViews(SubsystemWiring& w)
{
    // The shared text viewer serves every window from the splash on.
    installTextViewer();
    if (!w.frame)
        return;
    w.frame->checkNotepad = [] { return CheckNotepad(Clock::nowLocal().date()); };
    w.frame->loadNotePad = [](LogMdi& frame) { loadNotePad(frame); };
    w.frame->installCommands.push_back([](LogMdi& frame) {
        // Web pages, pictures and help pages open in the frame's browser windows.
        installWebViewers(frame);
        // A callsign with a link brings the InfoLink window up from the entry window.
        lookupServices().infoLinks = [&frame](const QString& call) { openInfoLinks(frame, call); };
        frame.setCommand(QStringLiteral("mnuInfoLink"), [&frame] { openInfoLinks(frame, QString()); });
        frame.setCommand(QStringLiteral("mnuNotePadEdit"), [&frame] { loadNotePad(frame); });
        frame.setCommand(QStringLiteral("mnuFindDuplicates"), [&frame] { openFindDuplicates(frame); });
        frame.setCommand(QStringLiteral("mnuLogMaintenance"), [&frame] { openLogMaintenance(frame); });
        frame.setCommand(QStringLiteral("mnuFileSearchnReplace"), [&frame] { openSearchAndReplace(frame); });
        frame.setCommand(QStringLiteral("mnuSearch1"), [&frame] { openPluginSearch(frame); });
        frame.setCommand(QStringLiteral("mnuHelpOnline"), [] { getHelp(QStringLiteral("default.aspx")); });
        frame.setCommand(QStringLiteral("mnuAbout"), [&frame] {
            AboutWindow about(&frame);
            about.exec();
        });
    });
    // Each saved QSO copied into the remote log database while copying is on.
    if (w.followUps)
        w.followUps->remote = &RemoteCopy::shared();
    // The program's end asks about copies the remote log has not taken and
    // keeps them for the next start.
    w.frame->waitingRemoteCopies = [] { return RemoteCopy::shared().waitingCopyNames(); };
    w.frame->keepRemoteCopies = [](QString* why) { return RemoteCopy::shared().keepWaitingCopies(why); };
    // A copy that ends after its save tells the entry window's remote-log label.
    w.frame->entryCreated.push_back([](LogMdi&, EntryCore& core) {
        RemoteCopy::shared().setStatusSink([entry = QPointer<EntryCore>(&core)](const QString& text) {
            if (!entry)
                return;
            entry->txtRemoteLogActive = text;
            Q_EMIT entry->notificationChanged();
        });
    });
    // LOAD takes the loaded log's station location from its file.
    w.frame->entryCreated.push_back([](LogMdi&, EntryCore& core) { core.checkSL = CheckSL; });
}

} // namespace qv
