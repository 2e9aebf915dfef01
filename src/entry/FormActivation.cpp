#include "entry/FormActivation.h"

#include "entry/EntryContext.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace qv {

FormActivation::FormActivation(QWidget* form) : QObject(form), form_(form)
{
    setObjectName(QStringLiteral("FormActivation"));
    form->installEventFilter(this);
    followFrame();
}

void FormActivation::focused() { logContext().LogFormActive = true; }

void FormActivation::followFrame()
{
    auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget());
    if (sub == frame_)
        return;
    if (frame_)
        disconnect(frame_, nullptr, this, nullptr);
    frame_ = sub;
    if (!sub)
        return;
    // The MDI frame's active state is the window's activation: it changes when
    // another child is chosen and when the frame itself loses the focus to a
    // window outside it.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [](Qt::WindowStates before, Qt::WindowStates now) {
        if ((before & Qt::WindowActive) != (now & Qt::WindowActive))
            logContext().LogFormActive = now.testFlag(Qt::WindowActive);
    });
    connect(sub, &QObject::destroyed, this, [] { logContext().LogFormActive = false; });
    if (sub->windowState().testFlag(Qt::WindowActive))
        logContext().LogFormActive = true;
}

bool FormActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != form_)
        return false;
    switch (event->type()) {
    case QEvent::ParentChange:
        followFrame();
        break;
    case QEvent::WindowActivate:
        // Only a window of its own is activated this way; inside the frame
        // every child hears the frame's activation, chosen or not.
        if (form_->isWindow())
            logContext().LogFormActive = true;
        break;
    case QEvent::WindowDeactivate:
        if (form_->isWindow())
            logContext().LogFormActive = false;
        break;
    case QEvent::Hide:
        if (form_->isWindow() || !frame_)
            logContext().LogFormActive = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace qv
