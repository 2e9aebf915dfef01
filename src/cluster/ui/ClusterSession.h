#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <QString>
#include <QStringList>

#include <deque>

namespace qv {

class ClusterWindow;
class LogMdi;
class PacketLink;
class TelnetWindow;

// What the two cluster windows and the telnet window share for the whole run:
// the link words of the captions and the hand-over of received lines. A line
// goes to cluster-1 first and, once cluster-1 has finished it (sounds included),
// to cluster-2. A line arriving while one is being handled (a sound plays with
// the event loop running) waits in the queue, so no line is parsed re-entrantly.
class ClusterSession : public QObject {
    Q_OBJECT
public:
    static ClusterSession& instance();

    QString ClusterLinkState = QStringLiteral("Disconnected ");
    QString ClusterLinkKind;
    QString ClusterSiteName;
    QString ClusterCaptionPrefix;
    QString ClusterLogOnCall;
    QString ClusterHostType;

    QPointer<ClusterWindow> clusterOne;
    QPointer<ClusterWindow> clusterTwo;
    QPointer<TelnetWindow> telnet;
    // The window that filled the shared pop-up menu last.
    QPointer<ClusterWindow> popOwner;
    QPointer<LogMdi> frame;

    // The active rig's full frequency in MHz (0: none), from the rig windows.
    std::function<double()> rigLogFreq;
    // The active rig's dial frequency in MHz (0: none, or its rig went silent).
    std::function<double()> rigFreq;
    // Cluster-1's packet host link (AGW packet engine, Winpack, DX-Telnet).
    QPointer<PacketLink> packet;

    bool ClusterOneOpen() const { return !clusterOne.isNull(); }
    bool ClusterTwoOpen() const { return !clusterTwo.isNull(); }

    // A received line for the open cluster windows.
    void deliver(const QString& line);
    // Lines waiting while a line is being handled.
    int queued() const { return int(queue_.size()); }

    // Captions of the open cluster windows from the link words.
    void refreshCaptions();
    // The telnet window's status text reaches the cluster windows.
    void setStatusText(const QString& text);

Q_SIGNALS:
    // Every line has been handled (a burst is over).
    void drained();

private:
    void drain();
    // The longest a slice of lines may keep the event loop waiting.
    static constexpr int kSliceMs = 12;
    std::deque<QString> queue_;
    bool draining_ = false;
    bool scheduled_ = false;
};

} // namespace qv
