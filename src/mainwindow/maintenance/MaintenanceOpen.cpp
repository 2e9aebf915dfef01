/*
 * Opens the three maintenance windows as children of the log frame through openChild, each under
 * its own object name. Each factory lambda sets the help page and builds its window from the
 * frame's current log entry; with no entry, the log path and table name are passed as empty
 * strings. Log Maintenance gets a PrefixEntities so its entity-code repair is offered.
 */
#include "mainwindow/maintenance/MaintenanceOpen.h"

#include "callsign/PrefixResolver.h"
#include "convert/SystemHelp.h"
#include "logdb/EntityResolver.h"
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

namespace {
// The entity of a callsign at a date from the prefix database, as the
// callsign alone gives it.
class PrefixEntities : public EntityResolver {
public:
    // Uses only the Code of the prefix lookup, with the date taken at midnight and the lookup's
    // other arguments fixed.
    int entityCode(const QString& callsign, const QDate& date) override
    {
        return Func_Prefix(callsign, QDateTime(date, QTime(0, 0)), 0, false, QString()).Code;
    }
};
} // namespace

void openLogMaintenance(LogMdi& frame)
{
    openChild<LogMaintenanceWindow>(frame, QStringLiteral("frmLogMaintenance"), [&frame] {
        setHelpPage(LogMaintenanceWindow::helpPage());
        LogEntryLink* entry = frame.logEntry();
        // A new resolver is made each time the window is built.
        return new LogMaintenanceWindow(entry ? entry->logDatabasePath() : QString(),
                                        entry ? entry->logTableName() : QString(), std::make_shared<PrefixEntities>());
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
