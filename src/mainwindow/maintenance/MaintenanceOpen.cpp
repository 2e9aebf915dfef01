#include "mainwindow/maintenance/MaintenanceOpen.h"

#include "convert/SystemHelp.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/maintenance/FindDuplicatesWindow.h"
#include "mainwindow/maintenance/LogMaintenanceWindow.h"
#include "mainwindow/maintenance/SearchReplaceWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

namespace {
bool bringToFront(LogMdi& frame, const QString& name)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
            return true;
        }
    return false;
}

void showChild(LogMdi& frame, QWidget* window)
{
    QMdiSubWindow* sub = frame.addChild(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QSize area = frame.mdiArea()->viewport()->size();
    sub->resize(sub->sizeHint().expandedTo(window->size() + QSize(8, 30)).boundedTo(area));
    sub->move(std::max(0, (area.width() - sub->width()) / 2), std::max(0, (area.height() - sub->height()) / 2));
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
}
} // namespace

void openFindDuplicates(LogMdi& frame)
{
    if (bringToFront(frame, QStringLiteral("frmFindDuplicates")))
        return;
    setHelpPage(FindDuplicatesWindow::helpPage());
    LogEntryLink* entry = frame.logEntry();
    showChild(frame, new FindDuplicatesWindow(entry ? entry->logDatabasePath() : QString(),
                                              entry ? entry->logTableName() : QString()));
}

} // namespace qv

namespace qv {

void openLogMaintenance(LogMdi& frame)
{
    if (bringToFront(frame, QStringLiteral("frmLogMaintenance")))
        return;
    setHelpPage(LogMaintenanceWindow::helpPage());
    LogEntryLink* entry = frame.logEntry();
    showChild(frame, new LogMaintenanceWindow(entry ? entry->logDatabasePath() : QString(),
                                              entry ? entry->logTableName() : QString()));
}

} // namespace qv

namespace qv {

void openSearchAndReplace(LogMdi& frame)
{
    if (bringToFront(frame, QStringLiteral("frmSearchandReplace")))
        return;
    setHelpPage(SearchReplaceWindow::helpPage());
    showChild(frame, new SearchReplaceWindow(frame.logEntry(), frame.searchPage()));
}

} // namespace qv
