#pragma once

// What the operator reads on the frame's status line: the bar paints its
// message from its left edge up to the first widget still shown on it; what
// lies past that room, or under a widget, is never seen.
#include <QColor>
#include <QImage>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>

namespace qv::test {

// The part of the bar's message that is painted where it can be read (as
// much of it as the room holds, and only where the bar's pixels show its
// ink); empty when no message is seen.
inline QString shownStatusMessage(QStatusBar* bar)
{
    const QString message = bar ? bar->currentMessage() : QString();
    if (message.isEmpty() || !bar->isVisible())
        return {};
    const int left = 6;
    int right = bar->width() - 12;
    for (QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->geometry().right() > left)
            right = std::min(right, w->x() - 2);
    const QFontMetrics fm = bar->fontMetrics();
    QString shown = message;
    while (!shown.isEmpty() && fm.horizontalAdvance(shown) > right - left)
        shown.chop(1);
    if (shown.trimmed().isEmpty())
        return {};
    // The ink: the rightmost column of the room that differs from the bar's
    // background reaches the end of the text that fits.
    const QImage image = bar->grab().toImage();
    const QRgb background = image.pixel(std::max(0, right - 1), image.height() / 2);
    int inkRight = -1;
    for (int x = left; x < std::min(right, image.width()); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) + 60 < qGray(background)) {
                inkRight = x;
                break;
            }
    const int textRight = left + fm.horizontalAdvance(shown.trimmed());
    return inkRight >= textRight - fm.averageCharWidth() * 2 ? shown : QString();
}

} // namespace qv::test
