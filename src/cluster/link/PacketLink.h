#pragma once

#include "cluster/link/SpotSending.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace qv {

class AgwEngine;
class PacketDdeConversation;

// Cluster-1's link to a packet host: the AGW packet engine (polled), the
// Winpack packet terminal (DDE) or the DX-Telnet program (named only). It
// keeps the link status box, the caption of the "Connect" button and the
// words of the window captions, and hands every received cluster line on.
// The engine's data frames are cut into lines at CR or LF: a line split over
// two frames is joined again, and a cut-off tail is shown, never parsed.
class PacketLink : public QObject {
    Q_OBJECT
public:
    explicit PacketLink(QObject* parent = nullptr);
    ~PacketLink() override;

    // What the window's options say.
    ClusterHost host = ClusterHost::QvNet;
    QString node;          // NODE
    QString clusterCall;   // CLUSTER
    QString agwAddress;    // the engine's "host:port"
    // The waits of the connect and disconnect, and the poll period.
    int agwConnectWaitMs = 20000;
    int agwDisconnectWaitMs = 30000;
    int winpackConnectWaitMs = 30000;
    int pollMs = 2000;
    // The longest line taken as a cluster line.
    static constexpr int kMaxLineBytes = 2048;

    AgwEngine& engine() { return *engine_; }

    // The host's link as the window opens: the engine registered under the
    // own callsign ("MYCALL" while the operator has none, which stays the
    // operator's to set), the DDE links to Winpack, or DX-Telnet named.
    // settleMs: the engine was just started and may take this long to listen.
    void AGW(const QString& ownCall, int settleMs = 0);
    void Winpack();
    void DXTELNET();
    void AGWConnect();
    void AGWDisconnect();
    void SendToWinpack();
    // The "Connect" button.
    void connectButton();
    // The window closes: disconnect by host, then close the engine.
    void closeLink();

    // A spot or command for the station connected through the engine; false
    // when it could not be sent, also when no station is connected (the text
    // would be lost unseen).
    bool SendToAGW(const QString& text);

    // The status text for a frame kind (68, 99, 100); empty for others.
    QString Getstatus(int kind, const QString& call);
    // Takes every frame the engine has waiting.
    void poll();
    // A status written by Winpack or the telnet window.
    void Stripstatus(const QString& status);

    // What the window shows.
    QString statusText() const { return status_; }        // Text5
    QString buttonCaption() const { return button_; }     // Command1
    bool polling() const { return pollTimer_.isActive(); }
    bool busy() const { return waiting_; }

    // The words of the captions.
    QString linkKind;
    QString linkState = QStringLiteral("Disconnected ");
    QString siteName;
    QString AgwConnectedCall;

    std::function<void(const QString& line)> lineReceived;
    std::function<void(const QString& text)> unparsedText;
    // A message the operator must read (a message box).
    std::function<void(const QString& text)> tell;

Q_SIGNALS:
    // The status box, the button or the caption words changed.
    void changed();

private:
    void setStatus(const QString& text);
    void takeData(const QByteArray& data);
    void flushPartial(const QString& why);
    // Runs events until done() holds or the time is up; true when it held.
    bool waitFor(int ms, const std::function<bool()>& done);
    void engineLost(const QString& why);
    void winpackChanged(const QString& item, const QString& value);

    std::unique_ptr<AgwEngine> engine_;
    std::unique_ptr<PacketDdeConversation> dde_;
    QTimer pollTimer_;
    QString status_ = QStringLiteral("DISCONNECTED");
    QString button_ = QStringLiteral("Connect");
    QByteArray partial_;
    bool skipping_ = false;
    bool waiting_ = false;
    bool polling_ = false;
};

// Winpack's status line reads connected when its characters 16 to 37 hold
// " Connected".
bool winpackStatusConnected(const QString& status);

} // namespace qv
