#include "mainwindow/OpenWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qv {

QMdiSubWindow* showChild(LogMdi& frame, QWidget* window, const ChildOpening& how)
{
    if (how.size == ChildOpening::Size::Needed)
        return showPlacedChild(frame, window, how.at);
    QMdiSubWindow* sub = frame.addChild(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QSize area = frame.mdiArea()->viewport()->size();
    if (how.size == ChildOpening::Size::Hint)
        sub->resize(sub->sizeHint().boundedTo(area));
    sub->move(placeInsideArea(frame.mdiArea(), sub,
                              how.at.value_or(QPoint((area.width() - sub->width()) / 2, (area.height() - sub->height()) / 2))));
    sub->show();
    frame.mdiArea()->setActiveSubWindow(sub);
    return sub;
}

} // namespace qv
