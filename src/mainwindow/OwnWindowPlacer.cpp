#include "mainwindow/OwnWindowPlacer.h"

#include "mainwindow/FloatingWindows.h"
#include "platform/PlaceBeside.h"

#include <QChildEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace qv {

OwnWindowPlacer::OwnWindowPlacer(QMainWindow* frame) : QObject(frame), frame_(frame)
{
    setObjectName(QStringLiteral("OwnWindowPlacer"));
    frame->installEventFilter(this);
}

bool OwnWindowPlacer::coversFrameBars(const QWidget* window) const
{
    return overFrameBars(frame_, outerRect(window));
}

bool OwnWindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
            if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()); w && w->isWindow())
                w->installEventFilter(this);
        return false;
    }
    // A child window of the frame's area that the area has placed as it
    // shows: clear of the program's windows standing over the frame, or over
    // them as a window of its own where they leave it no place.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(watched); sub && event->type() == QEvent::Show) {
        if (!event->spontaneous() && frame_->isVisible() && !sub->isMaximized())
            QTimer::singleShot(0, sub, [sub] { placeChildOverFloating(sub); });
        return false;
    }
    // The show event comes before the window is put on the screen.
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        const bool ownWindow = w && w != frame_ && w->isWindow()
                               && (w->windowType() == Qt::Window || w->windowType() == Qt::Tool)
                               && !w->windowFlags().testFlag(Qt::FramelessWindowHint);
        if (ownWindow && !w->isMaximized() && !w->isFullScreen()) {
            if (coversFrameBars(w))
                placeInClientArea(w, frame_, framePlace(w).x());
            // A stored place off the screen (another monitor, a larger screen)
            // comes back inside it, title bar and borders too.
            keepOnScreen(w);
            QPointer<OwnWindowPlacer> self(this);
            placeWhenFramed(w, [self](QWidget* shown) {
                if (!self)
                    return;
                // Framed now: its title bar may reach over the bars.
                if (self->coversFrameBars(shown))
                    placeInClientArea(shown, self->frame_, framePlace(shown).x());
                keepOnScreen(shown);
            });
        }
    }
    return false;
}

} // namespace qv
