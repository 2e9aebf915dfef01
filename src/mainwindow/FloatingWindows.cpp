#include "mainwindow/FloatingWindows.h"

#include "platform/PlaceBeside.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

namespace qv {

namespace {

// The program's windows of their own in the order they last came forward
// (the last is on top): the window system's stacking order as the program
// made it, which Qt does not report.
QList<QPointer<QWidget>>& frontOrder()
{
    static QList<QPointer<QWidget>> order;
    return order;
}

void cameForward(QWidget* window)
{
    QList<QPointer<QWidget>>& order = frontOrder();
    order.removeIf([window](const QPointer<QWidget>& w) { return !w || w == window; });
    order.append(window);
}

// While the operator's choice runs: how deep the choices nest, and the window
// of its own that the choice last showed or brought forward.
int& choiceDepth()
{
    static int depth = 0;
    return depth;
}

QPointer<QWidget>& windowChosen()
{
    static QPointer<QWidget> chosen;
    return chosen;
}

// Whether a window the running choice only raises counts as chosen.
bool& raisedCounts()
{
    static bool counts = true;
    return counts;
}

// Keeps the order as windows are shown and activated, and notes the window
// that the operator's choice brings up.
class FrontWatch : public QObject {
public:
    static FrontWatch& instance()
    {
        static auto* watch = new FrontWatch;
        return *watch;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowActivate || type == QEvent::Show)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow())
                cameForward(w);
        // Raised again while the choice runs: chosen as well. One shown
        // without taking the keyboard (a companion of the chosen) is not.
        if ((type == QEvent::Show || (type == QEvent::ZOrderChange && raisedCounts())) && choiceDepth() > 0)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && !w->testAttribute(Qt::WA_ShowWithoutActivating))
                windowChosen() = w;
        return false;
    }
};

QScreen* screenOf(const QWidget* window)
{
    if (QScreen* s = QGuiApplication::screenAt(window->frameGeometry().center()))
        return s;
    if (window->parentWidget())
        if (QScreen* s = window->parentWidget()->window()->screen())
            return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

void ownByFrame(QWidget* window)
{
    if (!window || !window->isWindow() || !window->parentWidget() || window->windowType() != Qt::Window)
        return;
    Qt::WindowFlags flags = (window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool;
    // A tool window has no minimise or maximise buttons of its own; the
    // window keeps those it had.
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                 | Qt::WindowCloseButtonHint;
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown)
        window->show();
    window->installEventFilter(&FrontWatch::instance());
}

void bringToFront(QWidget* window, bool restoreMinimised)
{
    if (!window)
        return;
    if (restoreMinimised && window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    cameForward(window);
}

void runChosen(const std::function<void()>& command, QMdiArea* area, bool raisedTakesKeys)
{
    if (!command)
        return;
    if (choiceDepth()++ == 0) {
        windowChosen().clear();
        raisedCounts() = raisedTakesKeys;
    }
    struct Done {
        QPointer<QMdiArea> area;
        QPointer<QMdiSubWindow> childBefore;
        ~Done()
        {
            if (--choiceDepth() > 0)
                return;
            QPointer<QWidget> w = windowChosen();
            windowChosen().clear();
            // A child window brought forward: the frame that holds it takes
            // the keyboard from a window of its own.
            if (!w && area && area->activeSubWindow() && area->activeSubWindow() != childBefore)
                w = area->window();
            // A window the choice hid again, or left minimised, is not asked for.
            if (!w || !w->isVisible() || w->isMinimized() || QApplication::activeWindow() == w)
                return;
            // Not yet mapped, the window system activates it once it is.
            w->raise();
            w->activateWindow();
        }
    } done{area, area ? area->activeSubWindow() : nullptr};
    command();
}

bool coveredByOther(const QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    const QList<QPointer<QWidget>>& order = frontOrder();
    const auto at = std::find(order.begin(), order.end(), window);
    const QRect mine = window->frameGeometry();
    for (auto it = at == order.end() ? order.begin() : at + 1; it != order.end(); ++it) {
        const QWidget* other = *it;
        if (other && other != window && other->isVisible() && !other->isMinimized()
            && other->frameGeometry().intersects(mine))
            return true;
    }
    return false;
}

void toggleWindow(QWidget* window)
{
    if (!window)
        return;
    if (window->isVisible() && !window->isMinimized() && !coveredByOther(window))
        window->hide();
    else
        bringToFront(window);
}

bool keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen())
        return false;
    QScreen* screen = screenOf(window);
    if (!screen)
        return false;
    const QRect area = screen->availableGeometry();
    const QMargins m = windowFrameMargins(window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    shrinkToRoom(window, area.size(), extra);
    const QRect outer(framePlace(window), window->size() + extra);
    const QPoint at(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                    std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    if (at == outer.topLeft())
        return false;
    moveFrameTo(window, at);
    return true;
}

bool overFrameBars(const QMainWindow* frame, const QRect& outer)
{
    if (!frame || !frame->isVisible())
        return false;
    const QWidget* bars[] = {frame->menuBar(),
                             frame->findChild<QToolBar*>(QStringLiteral("Toolbar1"), Qt::FindDirectChildrenOnly)};
    for (const QWidget* bar : bars)
        if (bar && bar->isVisible() && outer.intersects(screenRect(bar)))
            return true;
    return false;
}

void keepOnScreenWhenFramed(QWidget* window)
{
    placeWhenFramed(window, [](QWidget* w) { keepOnScreen(w); });
}

QMdiSubWindow* openSubWindow(const QMdiArea* area, const QString& objectName)
{
    if (!area)
        return nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == objectName)
            return sub;
    return nullptr;
}

QWidget* activateOpenChild(QMdiArea* area, const QString& objectName, bool restoreMinimised)
{
    QMdiSubWindow* sub = openSubWindow(area, objectName);
    if (!sub) {
        // A child that came up over the frame's windows of their own as a
        // window of its own (placeChildOverFloating) is still the one open.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->parentWidget() == area->window() && w->isVisible()) {
                bringToFront(w, restoreMinimised);
                return w;
            }
        return nullptr;
    }
    if (restoreMinimised && sub->isMinimized())
        sub->showNormal();
    else if (!sub->isVisible())
        sub->show();
    area->setActiveSubWindow(sub);
    return sub->widget();
}

std::optional<QPoint> placeClearOf(const QRect& outer, const QRect& avoid, const QRect& screen)
{
    if (!outer.isValid() || !screen.isValid() || !outer.intersects(avoid))
        return outer.isValid() && screen.contains(outer) ? std::optional<QPoint>(outer.topLeft()) : std::nullopt;
    const QSize size = outer.size();
    const auto slid = [&](QPoint at) {
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
        return at;
    };
    const QPoint tries[] = {
        slid({avoid.right() + 1, outer.top()}),
        slid({avoid.left() - size.width(), outer.top()}),
        slid({outer.left(), avoid.bottom() + 1}),
        slid({outer.left(), avoid.top() - size.height()}),
    };
    std::optional<QPoint> best;
    for (const QPoint& at : tries) {
        const QRect r(at, size);
        if (r.intersects(avoid) || !screen.contains(r))
            continue;
        if (!best || (at - outer.topLeft()).manhattanLength() < (*best - outer.topLeft()).manhattanLength())
            best = at;
    }
    return best;
}

QPoint placeInsideArea(const QMdiArea* area, const QMdiSubWindow* sub, QPoint at)
{
    const QSize room = area->viewport()->size();
    return QPoint(std::clamp(at.x(), 0, std::max(0, room.width() - sub->width())),
                  std::clamp(at.y(), 0, std::max(0, room.height() - sub->height())));
}

void growChildInsideArea(QWidget* window)
{
    auto* sub = window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area || sub->isMaximized() || sub->isMinimized())
        return;
    QSize want = sub->size().expandedTo(sub->sizeHint());
    // Wrapped text (a long reason, a path) needs the height it takes at the
    // window's present width.
    if (QLayout* layout = window->layout(); layout && layout->hasHeightForWidth())
        want.setHeight(std::max(want.height(),
                                layout->totalHeightForWidth(window->width()) + sub->height() - window->height()));
    const QSize room = area->viewport()->size();
    want = want.boundedTo(room);
    // It grows down and right, into the room the area has there; where that
    // is short of what its contents would like, it takes only what they need
    // at least, so that it moves up or left over the other children (the log
    // page) no further than that needs.
    QSize least = sub->minimumSizeHint().expandedTo(sub->size());
    if (QLayout* layout = window->layout(); layout && layout->hasHeightForWidth())
        least.setHeight(std::max(least.height(), layout->minimumHeightForWidth(window->width()) + sub->height() - window->height()));
    least = least.boundedTo(want);
    const QSize below(std::max(0, room.width() - sub->x()), std::max(0, room.height() - sub->y()));
    want = QSize(want.width() <= below.width() ? want.width() : std::max(least.width(), below.width()),
                 want.height() <= below.height() ? want.height() : std::max(least.height(), below.height()));
    if (want != sub->size())
        sub->resize(want);
    sub->move(placeInsideArea(area, sub, sub->pos()));
}

namespace {

// The windows of the program's own shown over the frame that holds the area,
// in the area's viewport co-ordinates with their frames.
QList<QRect> floatingOver(const QMdiArea* area)
{
    QList<QRect> out;
    for (const FramedWindow& w : windowsOver(area->window(), nullptr))
        out << QRect(area->viewport()->mapFromGlobal(w.outer.topLeft()), w.outer.size());
    return out;
}

qint64 coveredArea(const QRect& r, const QList<QRect>& over)
{
    qint64 covered = 0;
    for (const QRect& o : over) {
        const QRect i = r.intersected(o);
        if (i.isValid())
            covered += qint64(i.width()) * i.height();
    }
    return covered;
}

// How much of a child at `r` the floating windows hide: its title bar (which
// the operator moves it by) before everything else.
qint64 coveredCost(const QRect& r, int titleHeight, const QList<QRect>& over)
{
    const QRect title(r.topLeft(), QSize(r.width(), titleHeight));
    return coveredArea(title, over) * qint64(r.height()) + coveredArea(r, over);
}

// Marks a child of the area that came up over the frame's windows of their
// own as a window of its own (placeChildOverFloating).
constexpr const char* kCameUpOverThem = "qvCameUpOverFloating";

// True when such a window, shown over the frame, covers part of `r` (in the
// area's viewport co-ordinates).
bool coveredByChildCameUp(const QMdiArea* area, const QRect& r)
{
    for (QWidget* w : area->window()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow() && w->isVisible() && !w->isMinimized() && w->property(kCameUpOverThem).toBool()) {
            const QRect outer = w->frameGeometry();
            if (QRect(area->viewport()->mapFromGlobal(outer.topLeft()), outer.size()).intersects(r))
                return true;
        }
    return false;
}

// Where the floating windows cover the child wherever it stands at its
// size, the largest room beside one of them that is clear of all and holds
// the child at its least size: the child shrunk into it, nearest its place.
std::optional<QRect> shrunkClearOf(const QMdiSubWindow* sub, const QSize& room, const QList<QRect>& over)
{
    const QRect area(QPoint(0, 0), room);
    const QSize least = sub->minimumSizeHint().expandedTo(sub->minimumSize());
    std::optional<QRect> best;
    for (const QRect& o : over) {
        const QRect beside[] = {
            QRect(QPoint(o.right() + 1, area.top()), area.bottomRight()),
            QRect(area.topLeft(), QPoint(o.left() - 1, area.bottom())),
            QRect(QPoint(area.left(), o.bottom() + 1), area.bottomRight()),
            QRect(area.topLeft(), QPoint(area.right(), o.top() - 1)),
        };
        for (QRect r : beside) {
            r = r.intersected(area);
            if (!r.isValid() || r.width() < least.width() || r.height() < least.height())
                continue;
            const QSize size = sub->size().boundedTo(r.size());
            const QRect at(QPoint(std::clamp(sub->x(), r.left(), r.right() + 1 - size.width()),
                                  std::clamp(sub->y(), r.top(), r.bottom() + 1 - size.height())),
                           size);
            if (coveredArea(at, over) > 0)
                continue;
            const qint64 kept = qint64(size.width()) * size.height();
            const qint64 bestKept = best ? qint64(best->width()) * best->height() : -1;
            if (kept > bestKept
                || (kept == bestKept
                    && (at.topLeft() - sub->pos()).manhattanLength() < (best->topLeft() - sub->pos()).manhattanLength()))
                best = at;
        }
    }
    return best;
}

} // namespace

QPoint placeClearOfFloating(const QMdiArea* area, const QMdiSubWindow* sub, QPoint at)
{
    at = placeInsideArea(area, sub, at);
    const QList<QRect> over = floatingOver(area);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    if (coveredArea(QRect(at, sub->size()), over) == 0)
        return at;
    // Every place inside the area in steps of a few pixels, and flush with
    // each floating window's edges: the clear one nearest to `at`, else the
    // least covered.
    const QSize room = area->viewport()->size();
    const int maxX = std::max(0, room.width() - sub->width());
    const int maxY = std::max(0, room.height() - sub->height());
    QList<int> xs = QList<int>{0, maxX} + stepsFrom(0, maxX, 16);
    QList<int> ys = QList<int>{0, maxY} + stepsFrom(0, maxY, 16);
    for (const QRect& o : over) {
        xs << o.right() + 1 << o.left() - sub->width();
        ys << o.bottom() + 1 << o.top() - sub->height();
    }
    return leastCostPlace(at, sub->size(), QRect(QPoint(0, 0), room), xs, ys,
                          [&](const QRect& r) { return coveredCost(r, title, over); });
}

QWidget* placeChildOverFloating(QMdiSubWindow* sub)
{
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    QWidget* window = sub ? sub->widget() : nullptr;
    if (!area || !window || !sub->isVisible() || sub->isMaximized() || sub->isMinimized())
        return sub;
    sub->move(placeClearOfFloating(area, sub, sub->pos()));
    // Covered still wherever it stands: shrunk beside them where it can be.
    if (const QList<QRect> over = floatingOver(area); coveredArea(sub->geometry(), over) > 0)
        if (const std::optional<QRect> shrunk = shrunkClearOf(sub, area->viewport()->size(), over))
            sub->setGeometry(*shrunk);
    // Where they hide none of it, or no more than half of its title bar (the
    // operator takes it by the rest), it stays a child of the area. A smaller
    // one (a tool, a register's window) that a child opened before it, come
    // up over them as a window of its own, covers in part comes up over them
    // too: the window the operator opened last is not under the one before.
    // A window as large as the area (a page, the card designer) meets every
    // window over the frame: it stays a child as before.
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QList<QRect> over = floatingOver(area);
    const qint64 titleHidden = coveredArea(QRect(sub->pos(), QSize(sub->width(), title)), over);
    const QSize room = area->viewport()->size();
    const bool asLargeAsTheArea = sub->width() >= room.width() * 9 / 10 || sub->height() >= room.height() * 9 / 10;
    const bool underAChildOverThem = !asLargeAsTheArea && coveredByChildCameUp(area, sub->geometry());
    if (coveredArea(sub->geometry(), over) == 0 || (!underAChildOverThem && 2 * titleHidden <= qint64(sub->width()) * title))
        return sub;
    QWidget* frame = area->window();
    const QPoint at = sub->mapToGlobal(QPoint(0, 0));
    const QSize size = window->size();
    const bool deleteOnClose = sub->testAttribute(Qt::WA_DeleteOnClose);
    // The active child takes the keyboard with it; a companion that comes up
    // with it a moment later (a cluster window's telnet window), which the
    // area makes active in its place, leaves it the keyboard.
    static QPointer<QWidget> takingKeys;
    const bool active = area->activeSubWindow() == sub && !takingKeys;
    if (active) {
        takingKeys = window;
        QTimer::singleShot(500, window, [] { takingKeys = nullptr; });
    }
    // The keyboard goes with it, not to the child the area would activate next.
    if (active)
        area->setActiveSubWindow(nullptr);
    area->removeSubWindow(window);
    window->setParent(frame, Qt::Window);
    window->setProperty(kCameUpOverThem, true);
    window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    ownByFrame(window);
    window->resize(size);
    moveFrameTo(window, at);
    sub->close();
    // Over them, it hides as little of them as it can, their title bars
    // (which the operator takes them by) before anything, as a rig window
    // opened beside others does.
    const auto clearOfTitleBars = [frame](QWidget* w) {
        const QList<FramedWindow> others = windowsOver(frame, w);
        if (coversTitleBar(w, others)) {
            const QRect inFrame = clientArea(frame);
            const QSize outer = w->size().grownBy(windowFrameMargins(w));
            placeCoveringLeast(w, others,
                               inFrame.width() >= outer.width() && inFrame.height() >= outer.height() ? inFrame
                                                                                                        : w->screen()->availableGeometry());
        }
    };
    clearOfTitleBars(window);
    // One that was not the active child leaves the keyboard where it is (the
    // window manager gives a new window the keyboard otherwise).
    window->setAttribute(Qt::WA_ShowWithoutActivating, !active);
    window->show();
    keepOnScreenWhenFramed(window);
    placeWhenFramed(window, clearOfTitleBars);
    window->raise();
    if (active)
        window->activateWindow();
    return window;
}

} // namespace qv
