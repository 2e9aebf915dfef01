#include "cluster/ui/ClusterStart.h"

#include "cluster/link/SpotSending.h"
#include "cluster/ui/ClusterOptionsPanel.h"
#include "cluster/ui/ClusterPacketHost.h"
#include "cluster/ui/ClusterSession.h"
#include "cluster/ui/ClusterWindow.h"
#include "cluster/ui/TelnetWindow.h"
#include "mainwindow/LogMdi.h"
#include "platform/Twips.h"

#include <QAction>
#include <QMdiSubWindow>

namespace qv {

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
    sub->resize(Twips::toPixels(10000), Twips::toPixels(4600));
    sub->show();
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
    if (QAction* spotButton = frame.toolbarButton(10)) {
        spotButton->setVisible(true);
        QPointer<LogMdi> f(&frame);
        QObject::connect(w, &QObject::destroyed, spotButton, [f] {
            ClusterSession& session = ClusterSession::instance();
            if (f && !session.clusterOne && !session.clusterTwo)
                if (QAction* b = f->toolbarButton(10))
                    b->setVisible(false);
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
