#include "cluster/ui/ClusterStart.h"

#include "cluster/link/SpotSending.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterPacketHost.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/TelnetWindow.h"
#include "mainwindow/LogEntryLink.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/PageForm.h"
#include "platform/Twips.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace qv {

namespace {

// The outer window of the entry window, of the log page.
QWidget* clusterOuterOf(QWidget* w)
{
    if (!w)
        return nullptr;
    return qobject_cast<QMdiSubWindow*>(w->parentWidget()) ? w->parentWidget() : w;
}

// Cluster-1 at its first opening stands right of the entry window; where
// there it would hide the log page and the search page beneath it, it takes
// the room under the entry window instead, when that room holds it.
void keepLogPageInView(LogMdi& frame, QMdiSubWindow* sub)
{
    QWidget* entry = frame.logEntry() ? clusterOuterOf(frame.logEntry()->window()) : nullptr;
    QWidget* page = clusterOuterOf(frame.pageForm());
    if (!entry || !page || !entry->isVisible() || !page->isVisible() || !sub->geometry().intersects(page->geometry()))
        return;
    const QSize room = frame.mdiArea()->viewport()->size();
    const QRect under(0, entry->geometry().bottom() + 1, entry->width(), room.height() - entry->geometry().bottom() - 1);
    const int least = std::max(sub->minimumSizeHint().height(), Twips::toPixels(3000));
    if (under.height() < least || under.width() < sub->minimumSizeHint().width())
        return;
    sub->setGeometry(under);
}

} // namespace

void showTelnetWindow(LogMdi& frame)
{
    ClusterSession& s = ClusterSession::instance();
    if (s.telnet) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(s.telnet->parentWidget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
        }
        return;
    }
    auto* t = new TelnetWindow;
    s.telnet = t;
    QMdiSubWindow* sub = frame.addChild(t);
    QRect r(0, 0, Twips::toPixels(10000), Twips::toPixels(4600));
    // Right of the entry window (its country panel stays in view).
    const QSize room = frame.mdiArea()->viewport()->size();
    if (room.width() > 100 && room.height() > 100) {
        if (QWidget* entry = frame.logEntry() ? clusterOuterOf(frame.logEntry()->window()) : nullptr; entry && entry->isVisible())
            r.moveLeft(entry->geometry().right() + 1);
        // Under the log page, which stays in view.
        if (QWidget* page = clusterOuterOf(frame.pageForm()); page && page->isVisible())
            r.moveTop(page->geometry().bottom() + 1);
        const int least = sub->minimumSizeHint().width();
        if (r.right() >= room.width())
            r.setWidth(qMax(least, room.width() - r.x()));
        if (r.right() >= room.width())
            r.moveLeft(qMax(0, room.width() - r.width()));
        if (r.bottom() >= room.height())
            r.moveTop(qMax(0, room.height() - r.height()));
    }
    sub->setGeometry(r);
    sub->show();
    t->fitToPanels();
    s.refreshCaptions();
}

void showClusterWindow(LogMdi& frame, int which)
{
    ClusterSession& s = ClusterSession::instance();
    s.frame = &frame;
    const ClusterWindowId id = which == 2 ? ClusterWindowId::Two : ClusterWindowId::One;
    QPointer<ClusterWindow>& slot = id == ClusterWindowId::One ? s.clusterOne : s.clusterTwo;
    if (slot) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(slot->parentWidget())) {
            sub->showNormal();
            frame.mdiArea()->setActiveSubWindow(sub);
        }
        return;
    }
    auto* w = new ClusterWindow(id, &frame);
    QMdiSubWindow* sub = frame.addChild(w);
    // The frame's spot button shows while a cluster window is loaded.
    // Its "Tag" says so to the frame's bars, which hide it while a report
    // is maximised and show it again after.
    if (QAction* spotButton = frame.toolbarButton(10)) {
        spotButton->setVisible(true);
        spotButton->setProperty("Tag", QStringLiteral("1"));
        QPointer<LogMdi> f(&frame);
        QObject::connect(w, &QObject::destroyed, spotButton, [f] {
            ClusterSession& session = ClusterSession::instance();
            if (f && !session.clusterOne && !session.clusterTwo)
                if (QAction* b = f->toolbarButton(10)) {
                    b->setVisible(false);
                    b->setProperty("Tag", QStringLiteral("0"));
                }
        });
    }
    const ClusterOptions& o = w->options();
    // A packet host picked: the telnet window goes, the caption says the link is down.
    QObject::connect(w->optionsPanel(), &ClusterOptionsPanel::hostChosen, w, [](const QString& chosen) {
        if (chosen.compare(QLatin1String("QVNET"), Qt::CaseInsensitive) == 0)
            return;
        ClusterSession& session = ClusterSession::instance();
        if (session.telnet) {
            QWidget* telnet = session.telnet;
            if (telnet->parentWidget())
                telnet->parentWidget()->close();
            else
                telnet->close();
        }
        session.ClusterLinkKind = chosen + QLatin1Char(' ');
        session.ClusterLinkState = QStringLiteral("Disconnected ");
        session.ClusterSiteName.clear();
        session.refreshCaptions();
    });
    sub->show();
    w->placeInFrame();
    if (id == ClusterWindowId::One && o.geometry[2] < 0 && o.geometry[3] < 0)
        keepLogPageInView(frame, sub);
    slot = w;
    // Cluster-2 has no other host; cluster-1 opens the telnet link unless a
    // packet host was chosen. Any other host text means the telnet link.
    const ClusterHost host = clusterHostOf(o.host);
    if (id == ClusterWindowId::One && (host == ClusterHost::Agw || host == ClusterHost::Winpack || host == ClusterHost::DxTelnet)) {
        openPacketHost(*w, frame);
    } else {
        if (id == ClusterWindowId::One) {
            s.ClusterHostType = QStringLiteral("QVNET");
            w->options().host = QStringLiteral("QVNET");
        }
        showTelnetWindow(frame);
    }
    w->refreshCaption();
    // The window the operator asked for is the one in front; the telnet
    // window that feeds it stays open beside it.
    frame.mdiArea()->setActiveSubWindow(sub);
}

void clusterPopUpChosen(const QString& item)
{
    ClusterSession& s = ClusterSession::instance();
    QPointer<ClusterWindow> w = s.popOwner;
    if (item == QLatin1String("mnuPopCopyToLog"))
        w = s.clusterOne;
    else if (item == QLatin1String("mnuPopCopyToLog2"))
        w = s.clusterTwo;
    if (w)
        w->popUpChosen(item);
}

} // namespace qv
