// Window, "Show Missing Windows": the frame and every open window it knows of
// back in a known layout.
#include "convert/SystemInfo.h"
#include "mainwindow/FloatingWindows.h"
#include "mainwindow/FramePlacement.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/LostWindowPlaces.h"
#include "mainwindow/PageForm.h"
#include "mainwindow/SearchPage.h"
#include "platform/PlaceBeside.h"
#include "platform/Prompter.h"
#include "platform/Twips.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTableView>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace qv {

namespace {

// The open window of that name: its MDI frame when it has one.
QWidget* openNamedWindow(QMdiArea* area, const QString& name)
{
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() && sub->widget()->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return sub;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

} // namespace

namespace {

QRect frameScreenArea(const QWidget* frame)
{
    QScreen* screen = frame->screen() ? frame->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame's outer rectangle, its title bar and borders included, as the
// window manager frames it (the inside alone before it is framed).
QRect outerOf(const QWidget* frame) { return frame->geometry().marginsAdded(windowFrameMargins(frame)); }

FramePlacement placementOf(const QWidget* frame)
{
    FramePlacement p;
    const QRect outer = outerOf(frame);
    p.left = Twips::fromPixels(outer.x());
    p.top = Twips::fromPixels(outer.y());
    p.width = Twips::fromPixels(outer.width());
    p.height = Twips::fromPixels(outer.height());
    p.maximised = frame->isMaximized() || frame->isMinimized();
    return p;
}

// The outer rectangle moved, and shrunk where it must, inside the screen's
// free area: the title bar and the status bar stay in sight.
QRect insideArea(QRect outer, const QRect& area)
{
    outer.setSize(outer.size().boundedTo(area.size()));
    outer.moveTo(std::clamp(outer.x(), area.left(), area.right() + 1 - outer.width()),
                 std::clamp(outer.y(), area.top(), area.bottom() + 1 - outer.height()));
    return outer;
}

// Sets the frame's outer rectangle (what is stored) once its frame is known:
// the inside is the outer rectangle less the window manager's title bar and
// borders. True when the inside changed size.
bool setOuterGeometry(QWidget* frame, const QRect& outer)
{
    const QMargins m = windowFrameMargins(frame);
    const QSize inside = outer.size().shrunkBy(m).expandedTo(frame->minimumSize());
    const bool resized = inside != frame->size();
    if (resized)
        frame->resize(inside);
    if (outerOf(frame).topLeft() != outer.topLeft())
        moveFrameTo(frame, outer.topLeft());
    return resized;
}

// Gives the frame its normal place back each time it leaves its maximised
// state. A frame shown maximised at the start has never stood in its normal
// state, so the window manager's restore knows no normal size for it (openbox
// gives it the screen's size with its title bar above the screen): the frame
// then stands at the normal place it last had, or else the stored one.
class NormalPlaceKeeper : public QObject {
public:
    NormalPlaceKeeper(QWidget* frame, const QRect& normal) : QObject(frame), normal_(normal)
    {
        setObjectName(QStringLiteral("NormalPlaceKeeper"));
        frame->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* frame = qobject_cast<QWidget*>(watched);
        if (!frame || !frame->isWindow())
            return false;
        const Qt::WindowStates odd = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;
        if (event->type() == QEvent::WindowStateChange) {
            const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
            if (old.testFlag(Qt::WindowMaximized) && !(frame->windowState() & odd)) {
                const QRect normal = normal_;
                placeWhenFramed(frame, [normal](QWidget* w) {
                    if (!(w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
                        setOuterGeometry(w, normal);
                });
            }
        } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && frame->isVisible()
                   && !(frame->windowState() & odd) && !placingWhenFramed(frame) && isFramed(frame)) {
            // Where the operator puts it in its normal state.
            normal_ = outerOf(frame);
        }
        return false;
    }

private:
    QRect normal_;
};

} // namespace

void LogMdi::placeFrame()
{
    const QRect screen = frameScreenArea(this);
    const FramePlacement p = readFramePlacement(SettingsAccess::store(), Twips::fromPixels(screen.width()),
                                                Twips::fromPixels(screen.height()));
    // A maximised frame keeps the screen it was given when it was made (the
    // windows inside are already arranged for it); taken out of that state,
    // it stands at its stored normal place, kept on the screen.
    if (p.maximised) {
        const QRect stored(Twips::toPixels(p.left), Twips::toPixels(p.top), Twips::toPixels(p.width),
                           Twips::toPixels(p.height));
        new NormalPlaceKeeper(this, CountMonitors() > 1 ? stored : insideArea(stored, screen));
        return;
    }
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    // The stored measures are the frame's outside, title bar and borders
    // included; a place the frame could not be seen at comes back whole.
    const QRect stored(Twips::toPixels(p.left), Twips::toPixels(p.top), Twips::toPixels(p.width),
                       Twips::toPixels(p.height));
    const bool lost = frameIsLost(p, Twips::fromPixels(screen.width()), Twips::fromPixels(screen.height()),
                                  CountMonitors());
    const QRect outer = lost || CountMonitors() > 1 ? stored : insideArea(stored, screen);
    new NormalPlaceKeeper(this, outer);
    setOuterGeometry(this, outer);
    // The windows inside stand as they do in a frame of this size.
    arrangeWindows();
    // The window manager's frame is known only once it has framed the window:
    // the inside is then made the stored outside less that frame.
    if (!lost)
        placeWhenFramed(this, [outer](QWidget* w) {
            if (w->isMaximized() || w->isMinimized())
                return;
            if (setOuterGeometry(w, outer))
                if (auto* frame = qobject_cast<LogMdi*>(w))
                    frame->arrangeWindows();
        });
}

void LogMdi::rescueLostFrame()
{
    const QRect screen = frameScreenArea(this);
    if (frameIsLost(placementOf(this), Twips::fromPixels(screen.width()), Twips::fromPixels(screen.height()),
                    CountMonitors()))
        RescueFrameLayout();
}

void LogMdi::storeFramePlacement()
{
    FramePlacement p = placementOf(this);
    writeFramePlacement(SettingsAccess::store(), p, CountMonitors());
}

void LogMdi::mnuWindowsLost_Click()
{
    if (Prompter::instance().message(QStringLiteral("Do You wish to restore ALL OPEN Windows?"), QString(),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    RescueFrameLayout();
}

void LogMdi::RescueFrameLayout()
{
    // The frame in its normal state over the whole screen, its borders and
    // title bar on the screen too. The window system applies that later; the
    // windows inside are placed for the client area it will have. A maximised
    // frame already stands over the whole screen and stays maximised: a new
    // geometry or showNormal() would take it out of that state (to its stored
    // normal place), and the operator's toggle keeps that normal place.
    QSize area = mdi_->viewport()->size();
    if (windowState().testFlag(Qt::WindowMaximized)) {
        if (isMinimized())
            showMaximized();
    } else {
        showNormal();
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect avail = screen->availableGeometry();
            const QMargins border(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                                  frameGeometry().right() - geometry().right(),
                                  frameGeometry().bottom() - geometry().bottom());
            const QRect target = avail.marginsRemoved(border);
            area += target.size() - geometry().size();
            setGeometry(target);
        }
    }
    // The search page follows the log page again, as before the operator
    // first moved it.
    for (const char* key : {"SPageLeft", "SPagetop"})
        SetINIValue(QString(), QString::fromLatin1(key), QStringLiteral("LOGPAGEVIEW"));
    const auto px = [](double twips) { return Twips::toPixels(twips); };
    QWidget* entryOuter = nullptr;
    QList<QPointer<QMdiSubWindow>> placed;
    // The entry window and the log page share the area's width as a start
    // shares it, the page wanting the table's width: the next start lays
    // them out as they are left here.
    EntryPageWidths shared;
    for (const LostWindowPlace& p : lostWindowPlaces())
        if (qstrcmp(p.window, "PageForm") == 0)
            shared = entryAndPageWidths(area.width(), px(p.width));
    for (const LostWindowPlace& p : lostWindowPlaces()) {
        QWidget* w = openNamedWindow(mdi_, QString::fromLatin1(p.window));
        if (!w)
            continue;
        if (w->isMinimized() || w->isMaximized())
            w->showNormal();
        const QRect page = pageSub_ ? pageSub_->geometry() : QRect();
        const auto value = [&](double v, int keep) {
            if (v == LostWindowPlace::Keep)
                return keep;
            if (v == LostWindowPlace::PageBottom)
                return page.bottom() + 1;
            if (v == LostWindowPlace::PageLeft)
                return page.left();
            if (v == LostWindowPlace::PageWidth)
                return page.width();
            if (v == LostWindowPlace::EntryWidth)
                return entryOuter ? entryOuter->width() : 0;
            return px(v);
        };
        // Never smaller than its controls need: the entry window keeps the
        // width they take, as at the start.
        QSize size = QSize(value(p.width, w->width()), value(p.height, w->height())).expandedTo(w->minimumSizeHint());
        QPoint at(value(p.left, w->x()), value(p.top, w->y()));
        if (w == entryWindowFrame())
            size.setWidth(shared.entryWidth);
        if (w == pageSub_) {
            size.setWidth(shared.pageWidth);
            at.setX(shared.pageLeft);
        }
        // Every window it places stands whole inside the frame: one that
        // would reach past the area's right or bottom edge takes the room
        // left there, as far as its controls allow, and moves left or up
        // for the rest (a cluster window beside a wide entry window).
        const QSize least = w->isWindow() ? size : w->minimumSizeHint().expandedTo(w->minimumSize());
        size = QSize(std::max(std::min(size.width(), area.width() - at.x()), least.width()),
                     std::max(std::min(size.height(), area.height() - at.y()), least.height()));
        w->resize(size.boundedTo(area));
        at = QPoint(std::clamp(at.x(), 0, std::max(0, area.width() - w->width())),
                    std::clamp(at.y(), 0, std::max(0, area.height() - w->height())));
        // A window of its own stands at that place of the frame's client area.
        if (w->isWindow())
            at = mdi_->viewport()->mapToGlobal(at);
        w->move(at);
        w->show();
        if (w->isWindow())
            keepOnScreen(w);
        if (p.gridRows)
            for (QTableView* grid : w->findChildren<QTableView*>())
                grid->verticalHeader()->setDefaultSectionSize(px(225));
        if (p.front) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                mdi_->setActiveSubWindow(sub);
            w->raise();
        }
        if (qstrcmp(p.window, "LOGFORM") == 0)
            entryOuter = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            placed << sub;
    }
    // The area was reckoned for the frame's normal state before the window
    // manager framed it so (its borders may take a pixel or two more): once
    // it has, the children placed stand inside the area it gave.
    placeWhenFramed(this, [placed, this](QWidget*) {
        const QSize room = mdi_->viewport()->size();
        for (QMdiSubWindow* sub : placed)
            if (sub && sub->isVisible() && !sub->isMaximized() && !sub->isMinimized()) {
                if (!QRect(QPoint(0, 0), room).contains(sub->geometry()))
                    sub->resize(sub->size().boundedTo(room));
                sub->move(placeInsideArea(mdi_, sub, sub->pos()));
            }
    });
    // Every other window of its own the operator has open comes inside the
    // screen too, and the frame keeps its status bar on the screen once the
    // window manager has framed it again.
    for (QWidget* w : loadedWindows())
        if (w != this && w->isWindow() && w->isVisible()) {
            keepOnScreen(w);
            keepOnScreenWhenFramed(w);
        }
    keepOnScreenWhenFramed(this);
}

} // namespace qv
