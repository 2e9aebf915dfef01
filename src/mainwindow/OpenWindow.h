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
    // A new window goes where the area itself puts a new child (over the open
    // ones as little as it can) instead, kept inside the area the same way.
    bool areaPlaces = false;
    Size size = Size::Needed;
    // An open window that is minimised is shown normal again when chosen.
    bool restoreMinimised = true;
    // The open window is closed and a new one made in its place, rather than
    // brought to the front (a window that reads what it shows as it opens).
    bool reopen = false;
};

// Puts a new window into the frame as a child that is deleted when closed,
// sized and placed as `how` says, shown and made active.
QMdiSubWindow* showChild(LogMdi& frame, QWidget* window, const ChildOpening& how = {});

// Closes the open child windows of that name.
void closeOpenChild(LogMdi& frame, const QString& name);

// The window of that name: the open one brought to the front (or closed, when
// `how` reopens), or else the one `make` returns (nullptr: none opens, the
// operator was told why) shown as `how` says. Returns the window, nullptr
// when none is open.
template <typename Window, typename Make>
Window* openChild(LogMdi& frame, const QString& name, Make&& make, const ChildOpening& how = {})
{
    if (how.reopen)
        closeOpenChild(frame, name);
    else if (QWidget* open = activateOpenChild(frame.mdiArea(), name, how.restoreMinimised))
        return qobject_cast<Window*>(open);
    Window* window = std::forward<Make>(make)();
    if (window)
        showChild(frame, window, how);
    return window;
}

} // namespace qv
