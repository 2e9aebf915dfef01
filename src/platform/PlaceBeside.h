#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QRect;
class QWidget;

namespace qv {

// Moves a top-level window (a pop-up, a tool window, a menu about to pop up)
// next to a widget of another window, so it never covers that widget: to its
// right when there is room on the widget's screen, else below, left or above,
// and always inside the screen's available area. Nothing when anchor is null.
void placeBeside(QWidget* window, const QWidget* anchor);
// The same beside a rectangle in screen co-ordinates (several boxes together).
void placeBeside(QWidget* window, const QRect& anchor);

// True when the window, where it stands, covers part of the rectangle (screen
// co-ordinates).
bool covers(const QWidget* window, const QRect& anchor);

// A top-level window's frame (title bar and borders) as the window manager
// adds it; before the window is framed, the frame its owner's window has.
QMargins windowFrameMargins(const QWidget* window);

// True once the window manager has framed the window (its frame is known).
bool isFramed(const QWidget* window);

// Where the top-left corner of a top-level window's frame stands, read with
// the window manager's frame once it has framed the window (whatever Qt's
// own idea of the frame is yet), else with the frame it will get: the place
// to store, and to give moveFrameTo at the next start.
QPoint framePlace(const QWidget* window);

// The window with its frame, where it stands (see framePlace).
QRect outerRect(const QWidget* window);

// Moves a top-level window so that its frame's top-left corner is at `at`
// (screen co-ordinates), framed already or not.
void moveFrameTo(QWidget* window, const QPoint& at);

// Shrinks the window, never below its least size, so that it and its frame
// (extra) fit room.
void shrinkToRoom(QWidget* window, const QSize& room, const QSize& extra);

// Runs `place` on a freshly shown top-level window at 60, 250 and 800 ms
// after the show, then once the window manager has framed it (its frame
// extents are known only then), however late that comes, and each time its
// frame moves for 800 ms after. Where no window manager frames windows (the
// offscreen platform), the three first runs alone.
void placeWhenFramed(QWidget* window, std::function<void(QWidget*)> place);

// Runs `then` once, as soon as the window manager has framed the shown
// window (at once where no window manager frames windows; after a minute at the
// latest). placingWhenFramed says true until it has run.
void onceFramed(QWidget* window, std::function<void()> then);

// Runs `then` once, as soon as the window manager has framed the shown
// window and the watches of placeWhenFramed over it have ended: it stands
// where it stays (at once where no window manager frames windows; after a
// minute at the latest).
void onceSettled(QWidget* window, std::function<void()> then);

// True while a watch of placeWhenFramed or onceFramed still looks at the window (until it
// has been framed and stood still a moment): the window may move yet.
bool placingWhenFramed(const QWidget* window);

// Places the window beside the anchor again once the window manager has
// framed it (its title bar may cover the anchor only then). The anchor is
// asked again each time; an invalid rectangle leaves the window where it is.
void placeBesideWhenFramed(QWidget* window, std::function<QRect()> anchor);

// The top-level windows shown over `owner` (its own tool windows and
// windows: rig windows, the keyer, the rotator), but `except`, each as its
// frame in screen co-ordinates with its title bar's height.
struct FramedWindow {
    QRect outer;
    int title = 0;
};
QList<FramedWindow> windowsOver(const QWidget* owner, const QWidget* except);

// True when the window, its frame included, covers part of a title bar of
// one of `others`: the operator could no longer take that window by it.
bool coversTitleBar(const QWidget* window, const QList<FramedWindow>& others);

// Moves the window to the place inside `area` (screen co-ordinates) where it
// covers least of `others`: their title bars before anything else, then as
// little of them as can be, nearest its present place among equal places.
void placeCoveringLeast(QWidget* window, const QList<FramedWindow>& others, const QRect& area);

// Of the places for a rectangle of `size` whose corner takes an x of `xs`
// and a y of `ys` and that lie inside `area`, the one `cost` rates lowest,
// the nearest to `from` among equals; `from` itself unless one does better.
// The lists are tried in their order, the first of equals kept.
QPoint leastCostPlace(const QPoint& from, const QSize& size, const QRect& area, const QList<int>& xs,
                      const QList<int>& ys, const std::function<qint64(const QRect&)>& cost);

// From `low` to `high` in steps of `step`: the places a search tries
// between the edges it names itself.
QList<int> stepsFrom(int low, int high, int step);

// A widget's rectangle in screen co-ordinates.
QRect screenRect(const QWidget* w);

// Where the owner's own windows belong, in screen co-ordinates: a main
// window's central widget (below its menu bar and toolbars, above its status
// bar); the owner's screen's available area when it has none.
QRect clientArea(const QWidget* owner);

// Moves a top-level window, and shrinks it where it must, so that it lies
// wholly inside the owner's client area: at the top of the area, its left at
// `left` (screen co-ordinates) where the window fits there.
void placeInClientArea(QWidget* window, const QWidget* owner, int left);

} // namespace qv
