#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace qv {

// The width a window needs for its title bar to show `title` whole: the text
// in a bold face a little larger than the window's (window managers draw
// titles bold), with room for the icon and the title bar's buttons.
inline int captionRoom(const QWidget* window, const QString& title)
{
    QFont f = window->font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(title) * 5 / 4 + 120;
}

// Widens a window, and its least width, so that its present title fits.
inline void widenForCaption(QWidget* window)
{
    const int room = captionRoom(window, window->windowTitle());
    if (window->minimumWidth() < room)
        window->setMinimumWidth(std::min(room, window->maximumWidth()));
    if (window->width() < room)
        window->resize(room, window->height());
}

} // namespace qv
