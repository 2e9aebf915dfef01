#include "platform/PlaceBeside.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QRect>
#include <QScreen>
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

QRect screenRect(const QWidget* w) { return w ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect(); }

bool covers(const QWidget* window, const QRect& anchor)
{
    if (!window || !anchor.isValid())
        return false;
    return window->frameGeometry().intersects(anchor);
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
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    const QSize size = window->size() + (frameExtra.isValid() ? frameExtra : QSize());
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
    window->move(chosen);
}

QRect clientArea(const QWidget* owner)
{
    const auto* main = qobject_cast<const QMainWindow*>(owner ? owner->window() : nullptr);
    if (main && main->isVisible() && main->centralWidget() && main->centralWidget()->isVisible())
        return screenRect(main->centralWidget());
    QScreen* s = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1600, 1000);
}

void placeInClientArea(QWidget* window, const QWidget* owner, int left)
{
    if (!window)
        return;
    const QRect area = clientArea(owner);
    // The frame (title bar and borders) counts, where the window system adds one.
    const QSize frameExtra = window->frameGeometry().size() - window->geometry().size();
    const QSize extra = frameExtra.isValid() ? frameExtra : QSize(0, 0);
    const QSize room = area.size() - extra;
    if (window->width() > room.width() || window->height() > room.height())
        window->resize(std::max(window->minimumWidth(), std::min(window->width(), room.width())),
                       std::max(window->minimumHeight(), std::min(window->height(), room.height())));
    const int width = window->width() + extra.width();
    const int x = std::clamp(left, area.left(), std::max(area.left(), area.right() + 1 - width));
    window->move(x, area.top());
}

} // namespace qv
