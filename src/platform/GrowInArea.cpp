/*
 * Widens a window's outer widget to a wanted width, first moving it left where the right edge
 * would pass its area, then capping the width at what remains.
 */
#include "platform/GrowInArea.h"

#include <QWidget>

#include <algorithm>

namespace qv {

void widenWithinArea(QWidget* window, int width)
{
    QWidget* outer = window->parentWidget() ? window->parentWidget() : window;
    // Frame extra is kept: a 500-wide window in a 520-wide outer wanting 600 asks for 620.
    const int wanted = width + (outer->width() - window->width());
    if (outer->width() >= wanted)
        return;
    QWidget* area = outer->isWindow() ? nullptr : outer->parentWidget();
    if (area && outer->x() + wanted > area->width())
        outer->move(std::max(0, area->width() - wanted), outer->y());
    const int room = area ? area->width() - outer->x() : wanted;
    outer->resize(std::max(outer->width(), std::min(wanted, room)), outer->height());
}

} // namespace qv
