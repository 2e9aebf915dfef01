#include "mainwindow/maintenance/MaintenanceOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/maintenance/FindDuplicatesWindow.h"
#include "mainwindow/maintenance/LogMaintenanceWindow.h"
#include "mainwindow/maintenance/SearchReplaceWindow.h"

#include <QMdiArea>

namespace qv {


void openFindDuplicates(LogMdi& frame)
{
    if (activateOpenChild(frame.mdiArea(), QStringLiteral("frmFindDuplicates")))
        return;
    setHelpPage(FindDuplicatesWindow::helpPage());
    LogEntryLink* entry = frame.logEntry();
    showPlacedChild(frame, new FindDuplicatesWindow(entry ? entry->logDatabasePath() : QString(),
                                              entry ? entry->logTableName() : QString()));
}

} // namespace qv

namespace qv {

void openLogMaintenance(LogMdi& frame)
{
    if (activateOpenChild(frame.mdiArea(), QStringLiteral("frmLogMaintenance")))
        return;
    setHelpPage(LogMaintenanceWindow::helpPage());
    LogEntryLink* entry = frame.logEntry();
    showPlacedChild(frame, new LogMaintenanceWindow(entry ? entry->logDatabasePath() : QString(),
                                              entry ? entry->logTableName() : QString()));
}

} // namespace qv

namespace qv {

void openSearchAndReplace(LogMdi& frame)
{
    if (activateOpenChild(frame.mdiArea(), QStringLiteral("frmSearchandReplace")))
        return;
    setHelpPage(SearchReplaceWindow::helpPage());
    showPlacedChild(frame, new SearchReplaceWindow(frame.logEntry(), frame.searchPage()));
}

} // namespace qv
