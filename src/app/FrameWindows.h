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
#include <QPointer>

#include <algorithm>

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

// Closing the window gives the focus back to the log-entry window; but a
// child window the operator opened after it, and left the active child, keeps
// the front and the keyboard (the entry window is not brought over it).
template <typename Window>
void focusEntryWhenClosed(LogMdi& frame, Window* window)
{
    QList<QPointer<QMdiSubWindow>> before;
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        before << sub;
    QObject::connect(window, &Window::unloaded, &frame, [&frame, before, closing = QPointer<QWidget>(window)] {
        LogEntryLink* entry = frame.logEntry();
        QWidget* form = entry ? entry->window() : nullptr;
        if (!form)
            return;
        auto* entrySub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        QMdiSubWindow* active = frame.mdiArea()->activeSubWindow();
        const bool openedSince = active && active != entrySub && active->isVisible() && active->widget()
                                 && active->widget() != closing.data()
                                 && std::none_of(before.begin(), before.end(),
                                                 [active](const QPointer<QMdiSubWindow>& s) { return s.data() == active; });
        if (openedSince) {
            active->widget()->setFocus();
            return;
        }
        if (entrySub)
            frame.mdiArea()->setActiveSubWindow(entrySub);
        form->setFocus();
    });
}

} // namespace qv
