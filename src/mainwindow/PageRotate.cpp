/*
 * Each source is tried in turn, and the first one that is set runs and returns. With none set, a
 * 10000 ms status-bar message appears, but only when the page's top window is a QMainWindow.
 */
#include "mainwindow/PageRotate.h"

#include "entry/LookupServices.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QWidget>

namespace qv {

void rotateFromPage(QWidget* page, const std::function<void()>& pageHook)
{
    if (pageHook) {
        pageHook();
        return;
    }
    if (const auto& rotate = lookupServices().rotate) {
        rotate();
        return;
    }
    // With a null page or a top window that is not a QMainWindow, nothing is shown and the key
    // press does nothing visible.
    if (auto* frame = qobject_cast<QMainWindow*>(page ? page->window() : nullptr))
        frame->statusBar()->showMessage(QStringLiteral("No rotator is set up: the antenna was not turned"), 10000);
}

} // namespace qv
