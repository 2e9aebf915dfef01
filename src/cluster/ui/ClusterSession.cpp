#include "cluster/ui/ClusterSession.h"

#include "cluster/ui/ClusterWindow.h"

#include <QElapsedTimer>
#include <QTimer>

namespace qv {

ClusterSession& ClusterSession::instance()
{
    static ClusterSession session;
    return session;
}

void ClusterSession::deliver(const QString& line)
{
    queue_.push_back(line);
    if (draining_ || scheduled_)
        return;
    // Lines are handled from the event loop: a burst arriving in one read is
    // worked through in slices, so the program stays responsive meanwhile.
    scheduled_ = true;
    QTimer::singleShot(0, this, &ClusterSession::drain);
}

void ClusterSession::drain()
{
    scheduled_ = false;
    // A sound plays with the event loop running: a slice started meanwhile
    // would parse a line inside another; the running slice goes on instead.
    if (draining_)
        return;
    draining_ = true;
    for (ClusterWindow* w : {clusterOne.data(), clusterTwo.data()})
        if (w)
            w->holdNewRows(true);
    QElapsedTimer slice;
    slice.start();
    while (!queue_.empty() && slice.elapsed() < kSliceMs) {
        const QString next = queue_.front();
        queue_.pop_front();
        if (clusterOne)
            clusterOne->stripspot(next);
        if (clusterTwo)
            clusterTwo->stripspot(next);
    }
    // The slice's spots come into the grids together.
    for (ClusterWindow* w : {clusterOne.data(), clusterTwo.data()})
        if (w)
            w->holdNewRows(false);
    draining_ = false;
    if (!queue_.empty()) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &ClusterSession::drain);
        return;
    }
    if (clusterOne)
        clusterOne->burstDone();
    if (clusterTwo)
        clusterTwo->burstDone();
    Q_EMIT drained();
}

void ClusterSession::refreshCaptions()
{
    if (clusterOne)
        clusterOne->refreshCaption();
    if (clusterTwo)
        clusterTwo->refreshCaption();
}

void ClusterSession::setStatusText(const QString& text)
{
    if (clusterOne)
        clusterOne->setStatusText(text);
    if (clusterTwo)
        clusterTwo->setStatusText(text);
}

} // namespace qv
