#pragma once

// What the wiring of several subsystems does with the frame's windows: an open
// window brought to the front, and the log-entry window given the focus back
// when a window closes.
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>

namespace qv {

// Brings an open window of that name to the front (restored when it was
// minimised, unless told not to); nullptr when none is open.
inline QWidget* activateOpenWindow(LogMdi& frame, const QString& objectName, bool restoreMinimised = true)
{
    return activateOpenChild(frame.mdiArea(), objectName, restoreMinimised);
}

// Brings an open window of its own of that name (owned by the frame) to the
// front; nullptr when none is open.
inline QWidget* raiseOpenFloating(LogMdi& frame, const QString& objectName)
{
    for (QWidget* w : frame.findChildren<QWidget*>(objectName, Qt::FindDirectChildrenOnly))
        if (w->isWindow()) {
            bringToFront(w);
            return w;
        }
    return nullptr;
}

// Closing the window gives the focus back to the log-entry window.
template <typename Window>
void focusEntryWhenClosed(LogMdi& frame, Window* window)
{
    QObject::connect(window, &Window::unloaded, &frame, [&frame] {
        LogEntryLink* entry = frame.logEntry();
        QWidget* form = entry ? entry->window() : nullptr;
        if (!form)
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
            frame.mdiArea()->setActiveSubWindow(sub);
        form->setFocus();
    });
}

} // namespace qv
