#include "platform/PlaceBeside.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {
QRect screenArea(const QRect& anchor)
{
    QScreen* s = QGuiApplication::screenAt(anchor.center());
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
}
} // namespace

QMargins windowFrameMargins(const QWidget* window)
{
    if (!window)
        return {};
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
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

void moveFrameTo(QWidget* window, const QPoint& at)
{
    if (!window)
        return;
    // Not framed yet: Qt takes the position for the window's inside, and the
    // frame the window manager adds later goes round it.
    const bool framed = window->frameGeometry() != window->geometry();
    const QMargins m = framed ? QMargins() : windowFrameMargins(window);
    window->move(at + QPoint(m.left(), m.top()));
}

void placeBesideWhenFramed(QWidget* window, std::function<QRect()> anchor)
{
    if (!window || !anchor)
        return;
    QPointer<QWidget> w(window);
    for (int ms : {60, 250, 800})
        QTimer::singleShot(ms, window, [w, anchor] {
            if (!w || !w->isVisible())
                return;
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
    const QMargins m = windowFrameMargins(window);
    return window->geometry().marginsAdded(m).intersects(anchor);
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

} // namespace qv
