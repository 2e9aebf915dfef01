#pragma once

// What the wiring of several subsystems does with the frame's windows: an open
// window brought to the front, and the log-entry window given the focus back
// when a window closes.
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>

namespace qv {

// Brings an open window of that name to the front; false when none is open.
inline bool activateOpenWindow(LogMdi& frame, const QString& objectName)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == objectName) {
            frame.mdiArea()->setActiveSubWindow(sub);
            return true;
        }
    return false;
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
