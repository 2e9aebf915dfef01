/*
 * Puts a window into the frame's area as a child deleted on close, sized from `how`, placed clear
 * of floating windows, shown and made active; also closes children by object name, which the
 * header's openChild uses before reopening.
 */
#include "mainwindow/OpenWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

QMdiSubWindow* showChild(LogMdi& frame, QWidget* window, const ChildOpening& how)
{
    QMdiSubWindow* sub = frame.addChild(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* mdi = frame.mdiArea();
    const QSize area = mdi->viewport()->size();
    // Needed takes the size hint grown to at least the window's size plus 8 by 30, then bounded: a
    // 300x200 window gets at least 308x230.
    if (how.size == ChildOpening::Size::Hint)
        sub->resize(sub->sizeHint().boundedTo(area));
    else if (how.size == ChildOpening::Size::Needed)
        sub->resize(sub->sizeHint().expandedTo(window->size() + QSize(8, 30)).boundedTo(area));
    // Centring uses the area's and child's sizes: an 800x600 area and 300x200 child give (250,
    // 200).
    if (!how.areaPlaces)
        sub->move(placeClearOfFloating(mdi, sub,
                                       how.at.value_or(QPoint((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2))));
    sub->show();
    // The area places a child that was not moved as it first shows.
    if (how.areaPlaces && !sub->isMaximized())
        sub->move(placeClearOfFloating(mdi, sub, sub->pos()));
    mdi->setActiveSubWindow(sub);
    return sub;
}

void closeOpenChild(LogMdi& frame, const QString& name)
{
    // Every child with that object name is closed, not just the first.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            sub->close();
}

} // namespace qv
