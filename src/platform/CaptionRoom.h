#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace qv {

// The width a window needs for its title bar to show `title` whole: the text
// in a bold face a little larger than the window's or the desktop's title
// font, whichever is wider (window managers draw titles bold, in a font of
// their own that no program can ask for), with room for the icon and the
// title bar's buttons.
inline int captionRoom(const QWidget* window, const QString& title)
{
    int widest = 0;
    for (QFont f : {window->font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        f.setBold(true);
        widest = std::max(widest, QFontMetrics(f).horizontalAdvance(title));
    }
    return widest * 5 / 4 + 120;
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
