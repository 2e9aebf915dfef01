#pragma once

#include "cluster/link/QvnetSettings.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

namespace qv {

// The link to one DX-cluster node over telnet: connects, logs on with the
// station's call, answers the node's password prompt once during log-on, asks
// once for recent spots, keeps the connection alive and hands every received
// line (without CR LF) on. Lines cut across TCP chunks are joined again.
class TelnetLink : public QObject {
    Q_OBJECT
public:
    explicit TelnetLink(QObject* parent = nullptr);
    ~TelnetLink() override;

    // What the link is told to do (QVNET settings and the chosen site).
    QvnetSettings settings;

    void connectToCluster();
    // "Disconnect": stops the keep-alive; sends "bye" when connected.
    void disconnectFromCluster();
    // "Close Socket": stops the keep-alive and closes without "bye".
    void closeSocket();
    bool isConnected() const;

    // Sends text followed by CR LF; false when not connected.
    bool sendLine(const QString& text);

    // One minute of the keep-alive timer: counts idle minutes from the program
    // clock and sends a bare line end after max(3, period) of them.
    void keepAliveTick();
    void setKeepAlive(bool on);
    int idleMinutes() const { return idleMinutes_; }

    // Called for every received line, in order.
    std::function<void(const QString& line)> lineReceived;

    // Link state words for the captions.
    QString linkState() const { return linkState_; }

Q_SIGNALS:
    void stateTextChanged(const QString& caption, const QString& clusterStatus, bool restore);
    void connected();
    void disconnected();

private:
    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onError(QAbstractSocket::SocketError error);
    void handleLine(QString line);
    void sendPassword();

    QTcpSocket* socket_;
    QTimer keepAliveTimer_;
    bool readScheduled_ = false;
    QByteArray pending_;
    QDateTime lastReceived_;
    int idleMinutes_ = 0;
    bool retroFetched_ = false;
    bool loggedOn_ = false;
    bool passwordSent_ = false;
    QString linkState_ = QStringLiteral("Disconnected ");
};

} // namespace qv
