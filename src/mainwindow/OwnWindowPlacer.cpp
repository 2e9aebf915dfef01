#include "mainwindow/OwnWindowPlacer.h"

#include "platform/PlaceBeside.h"

#include <QChildEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

namespace qv {

OwnWindowPlacer::OwnWindowPlacer(QMainWindow* frame) : QObject(frame), frame_(frame)
{
    setObjectName(QStringLiteral("OwnWindowPlacer"));
    frame->installEventFilter(this);
}

bool OwnWindowPlacer::coversFrameBars(const QWidget* window) const
{
    if (!frame_->isVisible())
        return false;
    const QWidget* bars[] = {frame_->menuBar(),
                             frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"), Qt::FindDirectChildrenOnly)};
    for (const QWidget* bar : bars)
        if (bar && bar->isVisible() && covers(window, screenRect(bar)))
            return true;
    return false;
}

bool OwnWindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()); w && w->isWindow())
                w->installEventFilter(this);
        return false;
    }
    // The show event comes before the window is put on the screen.
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != frame_ && w->isWindow() && w->windowType() == Qt::Window && !w->isMaximized()
            && !w->isFullScreen() && coversFrameBars(w))
            placeInClientArea(w, frame_, w->frameGeometry().x());
    }
    return false;
}

} // namespace qv
