#include "platform/PlaceBeside.h"
#include "platform/PlaceBesideClear.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace qv {

namespace {

// How long a window's placing waits for the window manager to frame it. A
// busy machine's window manager frames a window many seconds late.
constexpr qint64 kFramingLongestMs = 60000;

// The frame's corner a window was given before it existed on the screen.
constexpr const char* kFrameCorner = "qv_frameCorner";

// False on the platforms without a window manager (offscreen, minimal).
bool windowManagerFrames()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

namespace {
QRect screenArea(const QRect& anchor)
{
    QScreen* s = QGuiApplication::screenAt(anchor.center());
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
}
} // namespace

namespace {

// The frame the window manager has put round a top-level window, null before
// it is framed. The platform window's own reading first: a widget updates its
// frame only when it moves, so a window framed where it already stood keeps
// reading as bare there.
QMargins frameNow(const QWidget* window)
{
    if (const QWindow* handle = window->windowHandle(); handle && handle->handle())
        if (const QMargins m = handle->frameMargins(); !m.isNull())
            return m;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

} // namespace

QMargins windowFrameMargins(const QWidget* window)
{
    if (!window)
        return {};
    const QMargins m = frameNow(window);
    if (!m.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return m;
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || owner == window)
        return m;
    const QRect ownerOuter = owner->frameGeometry();
    const QRect ownerInner = owner->geometry();
    QMargins guess(ownerInner.left() - ownerOuter.left(), ownerInner.top() - ownerOuter.top(),
                   ownerOuter.right() - ownerInner.right(), ownerOuter.bottom() - ownerInner.bottom());
    // A maximised owner has a title bar but no borders, where the window
    // manager still gives the new window its borders: a window placed flush
    // with the screen's edge by the owner's frame alone ends a pixel or two
    // past it once framed.
    if (guess.top() > 0 && (owner->isMaximized() || owner->isFullScreen())) {
        constexpr int kBorderGuess = 4;
        guess = QMargins(std::max(guess.left(), kBorderGuess), guess.top(), std::max(guess.right(), kBorderGuess),
                         std::max(guess.bottom(), kBorderGuess));
    }
    return guess;
}

bool isFramed(const QWidget* window) { return window && !frameNow(window).isNull(); }

QPoint framePlace(const QWidget* window)
{
    if (!window)
        return {};
    // Not on the screen yet, its position is its frame's corner (see moveFrameTo).
    if (!window->testAttribute(Qt::WA_WState_Created))
        return window->pos();
    // Put on the screen with that corner and not framed yet, it still stands
    // where the window manager will put its frame.
    if (const QVariant corner = window->property(kFrameCorner);
        corner.isValid() && frameNow(window).isNull() && corner.toPoint() == window->geometry().topLeft())
        return corner.toPoint();
    const QMargins m = windowFrameMargins(window);
    return window->geometry().topLeft() - QPoint(m.left(), m.top());
}

QRect outerRect(const QWidget* window)
{
    return window ? QRect(framePlace(window), window->size().grownBy(windowFrameMargins(window))) : QRect();
}

void moveFrameTo(QWidget* window, const QPoint& at)
{
    if (!window)
        return;
    // Before the window exists on the screen, Qt hands the window manager the
    // position as the frame's corner, wherever the frame ends up being drawn.
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        window->move(at);
        window->setProperty(kFrameCorner, at);
        return;
    }
    if (window->property(kFrameCorner).isValid())
        window->setProperty(kFrameCorner, QVariant());
    // Once it exists, where Qt knows no frame of it (not framed yet, or
    // framed where it stood), it takes the position for the window's inside,
    // and the frame goes round it.
    const bool qtKnowsFrame = window->frameGeometry() != window->geometry();
    const QMargins m = qtKnowsFrame ? QMargins() : windowFrameMargins(window);
    window->move(at + QPoint(m.left(), m.top()));
}

namespace {

// Watches a freshly shown window until the window manager has framed it and
// it has stood still a moment, running `place` on it at 60, 250 and 800 ms
// after the show (a platform without a window manager frames nothing), once
// it is framed, and each time its frame moves or changes size up to 800 ms
// after that, each time on a reading that has held a tick. A loaded machine's
// window manager frames a window seconds late:
// the watch waits for it, up to a minute: a place set only after that would be
// stored wrong at the next quit, and the window would creep at every start.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, std::function<void(QWidget*)> place)
        : QObject(window), window_(window), place_(std::move(place))
    {
        setObjectName(QLatin1String(kName));
        // The first look places only when the window moved since the show.
        lastOuter_ = window->geometry().marginsAdded(frameNow(window));
        seen_ = lastOuter_;
        since_.start();
        connect(&tick_, &QTimer::timeout, this, &FrameWatch::look);
        tick_.start(kTickMs);
    }

    static constexpr const char* kName = "qv_frameWatch";

private:
    static constexpr int kTickMs = 50;
    static constexpr qint64 kSettleMs = 800;
    static constexpr qint64 kLongestMs = kFramingLongestMs;


    void look()
    {
        const qint64 t = since_.elapsed();
        // A window hidden a moment is still watched; one that stays hidden
        // is let go.
        if (!window_->isVisible()) {
            if (t < kLongestMs)
                return;
            setObjectName(QString());
            deleteLater();
            return;
        }
        const QMargins frame = frameNow(window_);
        if (!frame.isNull() && framedAt_ < 0)
            framedAt_ = t;
        const QRect outer = window_->geometry().marginsAdded(frame);
        due_ = due_ || outer != lastOuter_;
        while (mark_ < std::size(kMarksMs) && t >= kMarksMs[mark_]) {
            due_ = true;
            ++mark_;
        }
        // A reading is acted on once it has held a tick: while the window
        // manager frames a window, Qt passes on a place or two it stood at
        // only for a moment (its inside at 0,0 as it is taken into its frame).
        const bool held = outer == seen_;
        seen_ = outer;
        if (due_ && held) {
            place_(window_);
            due_ = false;
            lastOuter_ = window_->geometry().marginsAdded(frameNow(window_));
            seen_ = lastOuter_;
        }
        const bool settled = framedAt_ >= 0 ? t - framedAt_ >= kSettleMs
                                            : (t >= kSettleMs && !windowManagerFrames()) || t >= kLongestMs;
        // A window that never holds still is let go as well.
        if ((settled && !due_ && mark_ == std::size(kMarksMs)) || t >= 2 * kLongestMs) {
            tick_.stop();
            setObjectName(QString());
            deleteLater();
        }
    }

    static constexpr qint64 kMarksMs[] = {60, 250, 800};
    QWidget* window_;
    std::function<void(QWidget*)> place_;
    QTimer tick_;
    QElapsedTimer since_;
    qint64 framedAt_ = -1;
    std::size_t mark_ = 0;
    QRect lastOuter_;
    QRect seen_;        // the reading of the tick before
    bool due_ = false;  // a placing waits for the reading to hold
};

} // namespace

void placeWhenFramed(QWidget* window, std::function<void(QWidget*)> place)
{
    if (window)
        new FrameWatch(window, std::move(place));
}

namespace {

// Runs `then` once `ready` says so, asked every 50 ms (after a minute at the
// latest); at once where no window manager frames windows.
void onceReady(QWidget* window, std::function<bool()> ready, std::function<void()> then)
{
    if (!window || !then)
        return;
    if (!windowManagerFrames()) {
        then();
        return;
    }
    auto* tick = new QTimer(window);
    tick->setObjectName(QLatin1String(FrameWatch::kName));
    QElapsedTimer since;
    since.start();
    QObject::connect(tick, &QTimer::timeout, window, [tick, since, ready = std::move(ready), then = std::move(then)] {
        if (!ready() && since.elapsed() < kFramingLongestMs)
            return;
        tick->stop();
        tick->setObjectName(QString());
        tick->deleteLater();
        then();
    });
    tick->start(50);
}

// True while a watch of placeWhenFramed looks at the window.
bool watched(const QWidget* window)
{
    const QList<QObject*> children = window->children();
    // An ended watch has given up its name and waits to be deleted.
    return std::any_of(children.cbegin(), children.cend(), [](const QObject* c) {
        return dynamic_cast<const FrameWatch*>(c) && c->objectName() == QLatin1String(FrameWatch::kName);
    });
}

} // namespace

void onceFramed(QWidget* window, std::function<void()> then)
{
    onceReady(window, [window] { return !frameNow(window).isNull(); }, std::move(then));
}

void onceSettled(QWidget* window, std::function<void()> then)
{
    onceReady(window, [window] { return !frameNow(window).isNull() && !watched(window); }, std::move(then));
}

bool placingWhenFramed(const QWidget* window)
{
    return window && window->findChild<QObject*>(QLatin1String(FrameWatch::kName), Qt::FindDirectChildrenOnly);
}

void placeBesideWhenFramed(QWidget* window, std::function<QRect()> anchor)
{
    if (!anchor)
        return;
    placeWhenFramed(window, [anchor](QWidget* w) {
        const QRect a = anchor();
        if (a.isValid() && covers(w, a))
            placeBeside(w, a);
    });
}

QRect screenRect(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

bool covers(const QWidget* window, const QRect& anchor)
{
    if (!window || !anchor.isValid())
        return false;
    return outerRect(window).intersects(anchor);
}

void placeBeside(QWidget* window, const QWidget* anchor)
{
    if (anchor)
        placeBeside(window, screenRect(anchor));
}

void placeBeside(QWidget* window, const QRect& a)
{
    if (!window || !a.isValid())
        return;
    const QRect area = screenArea(a);
    // The frame (title bar and borders) counts, where the window system adds one.
    const QMargins m = windowFrameMargins(window);
    const QSize size = window->size() + QSize(m.left() + m.right(), m.top() + m.bottom());
    const int gap = 4;
    const QPoint candidates[] = {
        {a.right() + 1 + gap, a.top()},
        {a.left(), a.bottom() + 1 + gap},
        {a.left() - gap - size.width(), a.top()},
        {a.left(), a.top() - gap - size.height()},
    };
    QPoint chosen = candidates[0];
    bool fits = false;
    for (const QPoint& p : candidates)
        if (area.contains(QRect(p, size))) {
            chosen = p;
            fits = true;
            break;
        }
    if (!fits) {
        // No side has room for all of it: the side with the most, kept on screen.
        int best = -1;
        for (const QPoint& p : candidates) {
            const QRect r = QRect(p, size).intersected(area);
            const int shown = r.isValid() ? r.width() * r.height() : 0;
            if (shown > best) {
                best = shown;
                chosen = p;
            }
        }
    }
    chosen.setX(std::clamp(chosen.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    chosen.setY(std::clamp(chosen.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    moveFrameTo(window, chosen);
}

QRect clientArea(const QWidget* owner)
{
    const auto* main = qobject_cast<const QMainWindow*>(owner ? owner->window() : nullptr);
    if (main && main->isVisible() && main->centralWidget() && main->centralWidget()->isVisible()) {
        QRect area = screenRect(main->centralWidget());
        // A toolbar's edge may reach a pixel into the central widget: the
        // area starts below every bar above it.
        for (const QToolBar* bar : main->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            if (bar->isVisible() && !bar->isWindow()) {
                const QRect r = screenRect(bar);
                if (r.center().y() < area.top() && r.bottom() >= area.top())
                    area.setTop(r.bottom() + 1);
            }
        if (const QWidget* menu = main->menuWidget(); menu && menu->isVisible()) {
            const QRect r = screenRect(menu);
            if (r.bottom() >= area.top())
                area.setTop(r.bottom() + 1);
        }
        return area;
    }
    QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
}

void shrinkToRoom(QWidget* window, const QSize& room, const QSize& extra)
{
    const QSize inner = room - extra;
    if (window->width() > inner.width() || window->height() > inner.height())
        window->resize(std::max(window->minimumWidth(), std::min(window->width(), inner.width())),
                       std::max(window->minimumHeight(), std::min(window->height(), inner.height())));
}

void placeInClientArea(QWidget* window, const QWidget* owner, int left)
{
    if (!window)
        return;
    const QRect area = clientArea(owner);
    // The frame (title bar and borders) counts, where the window system adds one.
    const QMargins m = windowFrameMargins(window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    shrinkToRoom(window, area.size(), extra);
    const int width = window->width() + extra.width();
    const int x = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
    moveFrameTo(window, QPoint(x, area.top()));
}

QList<FramedWindow> windowsOver(const QWidget* owner, const QWidget* except)
{
    QList<FramedWindow> out;
    if (!owner)
        return out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == except || w == owner || !w->isVisible() || w->isMinimized() || w->parentWidget() != owner)
            continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Tool && type != Qt::Window)
            continue;
        out.append({outerRect(w), windowFrameMargins(w).top()});
    }
    return out;
}

namespace {

qint64 overlap(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    return i.isValid() ? qint64(i.width()) * i.height() : 0;
}

QRect titleBarOf(const FramedWindow& w) { return QRect(w.outer.topLeft(), QSize(w.outer.width(), w.title)); }

// How much of the others a window's frame at `r` hides: any of a title bar
// outweighs the rest.
qint64 coverCost(const QRect& r, const QList<FramedWindow>& others)
{
    qint64 titles = 0;
    qint64 bodies = 0;
    for (const FramedWindow& o : others) {
        titles += o.title > 0 ? overlap(r, titleBarOf(o)) : 0;
        bodies += overlap(r, o.outer);
    }
    return titles * (qint64(r.width()) * r.height() + 1) + bodies;
}

} // namespace

QList<int> stepsFrom(int low, int high, int step)
{
    QList<int> out;
    for (int at = low; step > 0 && at <= high; at += step)
        out << at;
    return out;
}

QPoint leastCostPlace(const QPoint& from, const QSize& size, const QRect& area, const QList<int>& xs,
                      const QList<int>& ys, const std::function<qint64(const QRect&)>& cost)
{
    const int maxX = std::max(area.left(), area.right() + 1 - size.width());
    const int maxY = std::max(area.top(), area.bottom() + 1 - size.height());
    QPoint best = from;
    qint64 bestCost = cost(QRect(from, size));
    qint64 bestDistance = 0;
    for (int x : xs)
        for (int y : ys) {
            if (x < area.left() || x > maxX || y < area.top() || y > maxY)
                continue;
            const qint64 c = cost(QRect(QPoint(x, y), size));
            const qint64 distance = qint64(x - from.x()) * (x - from.x()) + qint64(y - from.y()) * (y - from.y());
            if (c < bestCost || (c == bestCost && distance < bestDistance)) {
                best = QPoint(x, y);
                bestCost = c;
                bestDistance = distance;
            }
        }
    return best;
}

bool coversTitleBar(const QWidget* window, const QList<FramedWindow>& others)
{
    if (!window)
        return false;
    const QRect outer = outerRect(window);
    return std::any_of(others.begin(), others.end(),
                       [&](const FramedWindow& o) { return o.title > 0 && overlap(outer, titleBarOf(o)) > 0; });
}

void placeCoveringLeast(QWidget* window, const QList<FramedWindow>& others, const QRect& area)
{
    if (!window || !area.isValid())
        return;
    const QRect now = outerRect(window);
    const QSize size = now.size();
    const int maxX = std::max(area.left(), area.right() + 1 - size.width());
    const int maxY = std::max(area.top(), area.bottom() + 1 - size.height());
    // Every place inside the area in steps of a few pixels, and flush with
    // each other window's edges and below its title bar.
    QList<int> xs = QList<int>{area.left(), maxX} + stepsFrom(area.left(), maxX, 16);
    QList<int> ys = QList<int>{area.top(), maxY} + stepsFrom(area.top(), maxY, 16);
    for (const FramedWindow& o : others) {
        xs << o.outer.right() + 1 << o.outer.left() - size.width() << o.outer.left();
        ys << o.outer.bottom() + 1 << o.outer.top() - size.height() << o.outer.top() + o.title;
    }
    const QPoint from(std::clamp(now.left(), area.left(), maxX), std::clamp(now.top(), area.top(), maxY));
    const QPoint best = leastCostPlace(from, size, area, xs, ys, [&](const QRect& r) { return coverCost(r, others); });
    if (best != now.topLeft())
        moveFrameTo(window, best);
}

bool standClearOf(QWidget* window, const QRect& avoid, const QRect& area)
{
    if (!window || !avoid.isValid() || !area.isValid())
        return false;
    const QRect outer = outerRect(window);
    if (!outer.intersects(avoid))
        return true;
    const QMargins m = windowFrameMargins(window);
    const QSize extra(m.left() + m.right(), m.top() + m.bottom());
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize()).expandedTo(QSize(0, 0)) + extra;
    // The room right of it, left of it, below and above it.
    const QRect rooms[] = {
        QRect(QPoint(avoid.right() + 1, area.top()), area.bottomRight()),
        QRect(area.topLeft(), QPoint(avoid.left() - 1, area.bottom())),
        QRect(QPoint(area.left(), avoid.bottom() + 1), area.bottomRight()),
        QRect(area.topLeft(), QPoint(area.right(), avoid.top() - 1)),
    };
    std::optional<QRect> best;
    qint64 bestKept = 0;
    qint64 bestDistance = 0;
    for (const QRect& room : rooms) {
        if (!room.isValid() || room.width() < least.width() || room.height() < least.height())
            continue;
        const QSize size = outer.size().boundedTo(room.size());
        const QPoint at(std::clamp(outer.x(), room.left(), room.right() + 1 - size.width()),
                        std::clamp(outer.y(), room.top(), room.bottom() + 1 - size.height()));
        const qint64 kept = qint64(size.width()) * size.height();
        const qint64 distance = (at - outer.topLeft()).manhattanLength();
        if (!best || kept > bestKept || (kept == bestKept && distance < bestDistance)) {
            best = QRect(at, size);
            bestKept = kept;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    if (best->size() != outer.size())
        window->resize(best->size() - extra);
    moveFrameTo(window, best->topLeft());
    return true;
}

void placeHidingLeast(QWidget* window, const QRect& keepClear, const QList<QRect>& inSight, const QRect& area)
{
    if (!window || !area.isValid())
        return;
    const QRect now = outerRect(window);
    const auto hidden = [&](const QRect& r) {
        qint64 seen = 0;
        for (const QRect& s : inSight)
            seen += overlap(r, s);
        return seen;
    };
    if (!(keepClear.isValid() && now.intersects(keepClear)) && hidden(now) == 0)
        return;
    const QSize size = now.size();
    const int maxX = std::max(area.left(), area.right() + 1 - size.width());
    const int maxY = std::max(area.top(), area.bottom() + 1 - size.height());
    QList<int> xs = QList<int>{area.left(), maxX} + stepsFrom(area.left(), maxX, 16);
    QList<int> ys = QList<int>{area.top(), maxY} + stepsFrom(area.top(), maxY, 16);
    QList<QRect> edges = inSight;
    if (keepClear.isValid())
        edges << keepClear;
    for (const QRect& e : edges) {
        xs << e.right() + 1 << e.left() - size.width();
        ys << e.bottom() + 1 << e.top() - size.height();
    }
    // Any of the rectangle kept clear outweighs all the rest.
    const qint64 weight = qint64(area.width()) * area.height() * std::max<qsizetype>(1, inSight.size()) + 1;
    const QPoint from(std::clamp(now.left(), area.left(), maxX), std::clamp(now.top(), area.top(), maxY));
    const auto cost = [&](const QRect& r) { return (keepClear.isValid() ? overlap(r, keepClear) * weight : 0) + hidden(r); };
    const QPoint best = leastCostPlace(from, size, area, xs, ys, cost);
    // Where every place at its size hides some of them, the largest room
    // between their edges that hides none and holds it at half its width and
    // height at least: it shrinks into that.
    if (cost(QRect(best, size)) > 0) {
        const QMargins m = windowFrameMargins(window);
        const QSize extra(m.left() + m.right(), m.top() + m.bottom());
        const QSize least = (window->minimumSizeHint().expandedTo(window->minimumSize()) + extra).expandedTo(size / 2);
        QList<int> lefts{area.left()}, rights{area.right()}, tops{area.top()}, bottoms{area.bottom()};
        for (const QRect& e : edges) {
            lefts << e.right() + 1;
            rights << e.left() - 1;
            tops << e.bottom() + 1;
            bottoms << e.top() - 1;
        }
        std::optional<QRect> shrunk;
        for (int l : lefts)
            for (int r : rights)
                for (int t : tops)
                    for (int b : bottoms) {
                        const QRect room = QRect(QPoint(l, t), QPoint(r, b)).intersected(area);
                        if (!room.isValid() || room.width() < least.width() || room.height() < least.height())
                            continue;
                        const QSize fit = size.boundedTo(room.size());
                        const QRect at(QPoint(std::clamp(now.left(), room.left(), room.right() + 1 - fit.width()),
                                              std::clamp(now.top(), room.top(), room.bottom() + 1 - fit.height())),
                                       fit);
                        if (cost(at) > 0)
                            continue;
                        const qint64 kept = qint64(fit.width()) * fit.height();
                        if (!shrunk || kept > qint64(shrunk->width()) * shrunk->height()
                            || (kept == qint64(shrunk->width()) * shrunk->height()
                                && (at.topLeft() - now.topLeft()).manhattanLength()
                                       < (shrunk->topLeft() - now.topLeft()).manhattanLength()))
                            shrunk = at;
                    }
        if (shrunk) {
            window->resize(shrunk->size() - extra);
            moveFrameTo(window, shrunk->topLeft());
            return;
        }
    }
    if (best != now.topLeft())
        moveFrameTo(window, best);
}

} // namespace qv
