#pragma once

// The one rule for the frame's windows: a window of its own (a floating
// window, not an MDI child) is owned by the frame, so that the window manager
// keeps it above the frame; it is brought to the front whenever it is chosen
// again, and its frame (title bar and borders) stays inside the screen. MDI
// children are found, placed and brought to the front the same way by all.
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace qv {

// Makes a window of its own that has a parent a tool window of its parent's
// top-level window (the window manager keeps it above that window). Dialogs,
// pop-ups and windows with no parent (opened "detached", meant to be free of
// the frame) keep their kind. Call it before the window is first shown.
void ownByFrame(QWidget* window);

// Shows the window, restored to its normal state when it was minimised (when
// restoreMinimised), raised above the program's other windows and activated.
void bringToFront(QWidget* window, bool restoreMinimised = true);

// Runs what the operator chose (a menu entry, a toolbar button). A window of
// its own that the choice shows or brings forward takes the keyboard once it
// has run: the operator who opens a window means to type into it. A window
// that comes up by itself (a look-up's result, one opened at the start) leaves
// the keyboard where it is. A child window of the area that the choice makes
// the active child takes it the same way (from a window of its own that held
// it). What a choice only brings forward again takes the keyboard as well,
// unless `raisedTakesKeys` is false (a toolbar button that turns the antenna
// each time it is pressed opens the rotator window once: the presses after
// that leave the keyboard in the entry window).
void runChosen(const std::function<void()>& command, QMdiArea* area = nullptr, bool raisedTakesKeys = true);

// What a show/hide button does with a window of its own: a hidden window, or
// one that another window of the program covers, comes to the front; only a
// window in full view is hidden.
void toggleWindow(QWidget* window);

// True when another visible window of the program, brought forward after it,
// covers part of the window.
bool coveredByOther(const QWidget* window);

// Moves a window of its own (and shrinks it where it must) so that its frame
// lies inside its screen's available area. True when it had to move.
bool keepOnScreen(QWidget* window);

// True when a window's frame at `outer` (screen co-ordinates) would stand
// over the frame's menu bar or main toolbar: the frame moves its windows of
// their own off them.
bool overFrameBars(const QMainWindow* frame, const QRect& outer);

// Keeps a freshly shown window of its own on the screen once it is framed.
void keepOnScreenWhenFramed(QWidget* window);

// The place nearest to where a window's frame `outer` stands, beside `avoid`
// (right of it, left, below or above, slid along that edge as far as it must)
// where the frame lies whole inside `screen` and clear of `avoid`; none where
// no side has room. All in screen co-ordinates.
std::optional<QPoint> placeClearOf(const QRect& outer, const QRect& avoid, const QRect& screen);

// The MDI child of the area whose window has that object name, or nullptr.
QMdiSubWindow* openSubWindow(const QMdiArea* area, const QString& objectName);

// Brings an open MDI child of that name to the front (shown normal when it was
// minimised, if restoreMinimised) and makes it the active child, or the one
// that came up over the frame's windows as a window of its own; returns its
// window, nullptr when none is open.
QWidget* activateOpenChild(QMdiArea* area, const QString& objectName, bool restoreMinimised = true);

// The place nearest to `at` where the child lies whole inside the area (its
// top-left corner kept inside when it is the larger): a place saved on a
// larger screen, or a child grown past the area, comes back into view.
QPoint placeInsideArea(const QMdiArea* area, const QMdiSubWindow* sub, QPoint at);

// Grows the child of the area that holds the window to what its contents need
// now (a list it has just filled and shown), never past the area: downward
// and to the right where the area has room there; where it has not, only to
// what its contents need at least, moved up or left as far as that must to
// stay whole inside the area; where the area is too small its contents share
// what there is. Nothing for a window that is
// not a child of an area, or a maximised or minimised one.
void growChildInsideArea(QWidget* window);

// The place nearest to `at` (inside the area, as placeInsideArea gives) where
// no window of the program's own that stands over the frame (a rig window,
// the keyer, the rotator) covers the child: a child opened under them would
// have its title bar and controls hidden. Where no place is clear, the one
// they cover least, its title bar first.
QPoint placeClearOfFloating(const QMdiArea* area, const QMdiSubWindow* sub, QPoint at);

// Places a child of the area that has just shown clear of the program's
// windows over the frame (placeClearOfFloating), shrunk (never below its
// least size) into a room beside them where no place at its size is clear.
// Where they still hide more than half of its title bar, or a smaller child
// that a child opened before it (itself come up over them) covers in part,
// its window comes up as a window of its own of the frame instead, over them,
// where it hides least of their title bars: the operator who opened it sees
// all of it and takes it by its title bar. The child's frame is then closed.
// Returns the window the operator now sees.
QWidget* placeChildOverFloating(QMdiSubWindow* sub);

} // namespace qv
