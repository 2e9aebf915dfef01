/*
 * Opens the three browser windows as children of the main frame's MDI area, reusing an existing
 * child found by object name before making a new one. A new child is sized from its opening twips
 * and capped at the area's viewport, then centred, except the picture window, which goes to a
 * fixed spot. installWebViewers routes the web viewer opener here while the frame exists. Once the
 * frame is gone, each call makes a free-standing top-level window instead.
 */
#include "mainwindow/viewers/WebWindowOpen.h"

#include "mainwindow/LogMdi.h"
#include "mainwindow/viewers/WebPageWindow.h"
#include "platform/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace qv {

namespace {

QMdiSubWindow* openWebWindow(LogMdi& frame, WebWindow kind)
{
    // The name comes from the same table that sets each WebPageWindow's object name, so a child of
    // the requested kind is found and reused.
    const QLatin1String name(WebPageWindow::formName(kind));
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == name)
            return sub;
    return nullptr;
}

QMdiSubWindow* newWindow(LogMdi& frame, WebWindow kind)
{
    QMdiSubWindow* sub = frame.addChild(new WebPageWindow(kind));
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QSize twips = WebPageWindow::openingTwips(kind);
    const QRect area = frame.mdiArea()->viewport()->rect();
    const QSize size = QSize(Twips::toPixels(twips.width()), Twips::toPixels(twips.height())).boundedTo(area.size());
    sub->resize(size);
    QPoint at((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
    // The picture window skips centring for a fixed spot. The clamps below pull it back inside
    // when the area is too small, while a centred window already fits.
    if (kind == WebWindow::Picture)
        at = QPoint(Twips::toPixels(7300), Twips::toPixels(1150));
    // Wholly inside the frame whatever its size.
    at.setX(qBound(0, at.x(), qMax(0, area.width() - size.width())));
    at.setY(qBound(0, at.y(), qMax(0, area.height() - size.height())));
    sub->move(at);
    return sub;
}

void open(LogMdi& frame, WebWindow kind, const QUrl& url, const QString& caption)
{
    QMdiSubWindow* sub = openWebWindow(frame, kind);
    if (!sub)
        sub = newWindow(frame, kind);
    auto* window = qobject_cast<WebPageWindow*>(sub->widget());
    // showNormal first brings a minimised child back, before the child is activated and raised.
    sub->showNormal();
    frame.mdiArea()->setActiveSubWindow(sub);
    sub->raise();
    window->navigate(url, caption);
}

} // namespace

void installWebViewers(LogMdi& frame)
{
    // The QPointer turns null once the frame is destroyed, so a call that arrives afterwards never
    // touches it.
    QPointer<LogMdi> at(&frame);
    setWebViewerOpener([at](WebWindow kind, const QUrl& url, const QString& caption) {
        if (at) {
            open(*at, kind, url, caption);
            return;
        }
        // Without the frame (its close under way) a window of its own.
        auto* window = new WebPageWindow(kind);
        window->setAttribute(Qt::WA_DeleteOnClose);
        const QSize twips = WebPageWindow::openingTwips(kind);
        window->resize(Twips::toPixels(twips.width()), Twips::toPixels(twips.height()));
        window->show();
        window->navigate(url, caption);
    });
}

} // namespace qv
