#include "rig/frame/WindowPlacement.h"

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
    QPoint best = onScreen(tries[0], size, screen);
    long long bestCover = overlap(QRect(best, size), avoid);
    for (const QPoint& t : tries) {
        // Sliding along the edge to stay on the screen keeps it beside `avoid`.
        const QPoint at = onScreen(t, size, screen);
        const QRect r(at, size);
        const long long cover = overlap(r, avoid);
        if (cover == 0 && screen.contains(r))
            return at;
        if (cover < bestCover) {
            best = at;
            bestCover = cover;
        }
    }
    return best;
}

} // namespace qv::rig
