#include "rig/frame/WindowPlacement.h"

#include "platform/PlaceBeside.h"

#include <algorithm>
#include <array>

namespace qv::rig {

namespace {

// The top-left that keeps the window on the screen as far as it fits.
QPoint onScreen(QPoint at, const QSize& size, const QRect& screen)
{
    const int x = std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

long long overlap(const QRect& a, const QRect& b)
{
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : (long long)i.width() * i.height();
}

} // namespace

QPoint placeBeside(const QRect& window, const QRect& avoid, const QRect& screen)
{
    if (avoid.isEmpty() || !window.intersects(avoid))
        return window.topLeft();
    const QSize size = window.size();
    const std::array<QPoint, 4> tries{
        QPoint(avoid.right() + 1, window.top()),
        QPoint(avoid.left() - size.width(), window.top()),
        QPoint(window.left(), avoid.bottom() + 1),
        QPoint(window.left(), avoid.top() - size.height()),
    };
    for (const QPoint& t : tries) {
        // Sliding along the edge to stay on the screen keeps it beside `avoid`.
        const QPoint at = onScreen(t, size, screen);
        if (overlap(QRect(at, size), avoid) == 0 && screen.contains(QRect(at, size)))
            return at;
    }
    // No place is clear: of every place on the screen, the one that covers
    // least, the nearest among equals. Where the window stands decides only
    // between equals, so placed again from there (at the next start, from
    // its stored place) it stays.
    const QPoint from = onScreen(window.topLeft(), size, screen);
    const int maxX = std::max(screen.left(), screen.right() + 1 - size.width());
    const int maxY = std::max(screen.top(), screen.bottom() + 1 - size.height());
    const QList<int> xs = QList<int>{screen.left(), maxX, from.x(), avoid.right() + 1, avoid.left() - size.width()}
                          + stepsFrom(screen.left(), maxX, 8);
    const QList<int> ys = QList<int>{screen.top(), maxY, from.y(), avoid.bottom() + 1, avoid.top() - size.height()}
                          + stepsFrom(screen.top(), maxY, 8);
    return leastCostPlace(from, size, screen, xs, ys, [&](const QRect& r) { return qint64(overlap(r, avoid)); });
}

} // namespace qv::rig
