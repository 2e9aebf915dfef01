#include "mainwindow/plugins/PluginSearchOpen.h"

#include "convert/SystemHelp.h"
#include "entry/EntryContext.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/OpenWindow.h"
#include "mainwindow/plugins/PluginEditor.h"
#include "mainwindow/plugins/PluginSearchWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace qv {

void openPluginSearch(LogMdi& frame)
{
    setHelpPage(PlugSearchResultWindow::helpPage());
    if (QMdiSubWindow* results = openSubWindow(frame.mdiArea(), QStringLiteral("frmPlugSearchResult"))) {
        results->showNormal();
        QMdiSubWindow* search = openSubWindow(frame.mdiArea(), QStringLiteral("frmPluginSearch"));
        // A search window closed with its X comes back in front, ready to use.
        if (search && !search->isVisible()) {
            // Its X closed (hid) the form inside as well.
            if (search->widget())
                search->widget()->show();
            search->show();
            frame.mdiArea()->setActiveSubWindow(search);
            return;
        }
        frame.mdiArea()->setActiveSubWindow(results);
        return;
    }
    LogEntryLink* entry = frame.logEntry();
    auto* results = new PlugSearchResultWindow;
    results->setLogEntry(entry);
    QMdiSubWindow* resultsSub = showChild(frame, results, {.at = QPoint(0, 0)});
    auto* search = new PluginSearchWindow(results, entry ? entry->logDatabasePath() : QString(), logContext().LogFolderName,
                                          entry ? entry->logTableName() : QString());
    // Beside the results where the frame has room, else over their lower right.
    QPointer<QMdiSubWindow> searchSub =
        showChild(frame, search, {.at = QPoint(resultsSub->geometry().right() + 1, resultsSub->y() + 40)});
    // The results come to the front: where the two do not fit side by side,
    // the results give up width (their grid scrolls) so that they do not
    // cover the search window's lists.
    const int room = frame.mdiArea()->viewport()->width();
    const int narrowed = room - searchSub->width();
    if (resultsSub->geometry().right() >= searchSub->x() && narrowed >= resultsSub->minimumSizeHint().width()
        && narrowed < resultsSub->width()) {
        resultsSub->resize(narrowed, resultsSub->height());
        searchSub->move(placeInsideArea(frame.mdiArea(), searchSub, QPoint(resultsSub->geometry().right() + 1, searchSub->y())));
    }
    // Its X only hides it: Show/Hide and Search > Custom bring the same window back.
    searchSub->setAttribute(Qt::WA_DeleteOnClose, false);
    results->toggleSearchWindow = [searchSub] {
        if (!searchSub)
            return;
        const bool show = !searchSub->isVisible();
        if (show && searchSub->widget())
            searchSub->widget()->show();
        searchSub->setVisible(show);
    };
    search->hideWindow = [searchSub] {
        if (searchSub)
            searchSub->hide();
    };
    search->openEditor = [&frame] {
        openChild<PluginEditor>(frame, QStringLiteral("frmEditor"), [] { return new PluginEditor; }, {.at = QPoint(0, 0)});
    };
    // Closing the results closes the search window with them.
    QObject::connect(resultsSub, &QObject::destroyed, searchSub, [searchSub] {
        if (searchSub)
            searchSub->deleteLater();
    });
    // The result window is what the menu asked for: it comes to the front,
    // with the search window it brought up beside it.
    frame.mdiArea()->setActiveSubWindow(resultsSub);
}

} // namespace qv
