#pragma once

// Opening a window of the frame's area that the operator may choose again and
// again: there is one window of each name. The one open is brought to the
// front; else a new one is made, placed with its frame inside the area, shown
// and made the active child.
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/LogMdi.h"

#include <QPoint>
#include <QString>

#include <optional>
#include <utility>

class QMdiSubWindow;
class QWidget;

namespace qv {

// How a window opens in the frame's area.
struct ChildOpening {
    // The size a new window's frame is given, never larger than the area:
    // what it needs (its size hint, at least its own size), its size hint
    // alone, or the size it was made with.
    enum class Size { Needed, Hint, AsMade };
    // Where a new window's frame goes; centred when not given. It is kept
    // inside the area as far as it fits.
    std::optional<QPoint> at;
    Size size = Size::Needed;
    // An open window that is minimised is shown normal again when chosen.
    bool restoreMinimised = true;
};

// Puts a new window into the frame as a child that is deleted when closed,
// sized and placed as `how` says, shown and made active.
QMdiSubWindow* showChild(LogMdi& frame, QWidget* window, const ChildOpening& how = {});

// The window of that name: the open one brought to the front, or else the one
// `make` returns (nullptr: none opens, the operator was told why) shown as
// `how` says. Returns the window, nullptr when none is open.
template <typename Window, typename Make>
Window* openChild(LogMdi& frame, const QString& name, Make&& make, const ChildOpening& how = {})
{
    if (QWidget* open = activateOpenChild(frame.mdiArea(), name, how.restoreMinimised))
        return qobject_cast<Window*>(open);
    Window* window = std::forward<Make>(make)();
    if (window)
        showChild(frame, window, how);
    return window;
}

} // namespace qv
