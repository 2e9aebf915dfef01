#include "mainwindow/maintenance/MaintenanceOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/maintenance/FindDuplicatesWindow.h"
#include "mainwindow/maintenance/LogMaintenanceWindow.h"
#include "mainwindow/maintenance/SearchReplaceWindow.h"
#include "mainwindow/OpenWindow.h"

#include <QMdiArea>

namespace qv {


void openFindDuplicates(LogMdi& frame)
{
    openChild<FindDuplicatesWindow>(frame, QStringLiteral("frmFindDuplicates"), [&frame] {
        setHelpPage(FindDuplicatesWindow::helpPage());
        LogEntryLink* entry = frame.logEntry();
        return new FindDuplicatesWindow(entry ? entry->logDatabasePath() : QString(),
                                        entry ? entry->logTableName() : QString());
    });
}

} // namespace qv

namespace qv {

void openLogMaintenance(LogMdi& frame)
{
    openChild<LogMaintenanceWindow>(frame, QStringLiteral("frmLogMaintenance"), [&frame] {
        setHelpPage(LogMaintenanceWindow::helpPage());
        LogEntryLink* entry = frame.logEntry();
        return new LogMaintenanceWindow(entry ? entry->logDatabasePath() : QString(),
                                        entry ? entry->logTableName() : QString());
    });
}

} // namespace qv

namespace qv {

void openSearchAndReplace(LogMdi& frame)
{
    openChild<SearchReplaceWindow>(frame, QStringLiteral("frmSearchandReplace"), [&frame] {
        setHelpPage(SearchReplaceWindow::helpPage());
        return new SearchReplaceWindow(frame.logEntry(), frame.searchPage());
    });
}

} // namespace qv
