#include "cluster/ui/ClusterSession.h"

#include "cluster/ui/ClusterWindow.h"

namespace qv {

ClusterSession& ClusterSession::instance()
{
    static ClusterSession session;
    return session;
}

void ClusterSession::deliver(const QString& line)
{
    queue_.push_back(line);
    if (draining_)
        return;
    draining_ = true;
    while (!queue_.empty()) {
        const QString next = queue_.front();
        queue_.pop_front();
        if (clusterOne)
            clusterOne->stripspot(next);
        if (clusterTwo)
            clusterTwo->stripspot(next);
    }
    draining_ = false;
    if (clusterOne)
        clusterOne->burstDone();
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
