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
// line (without its line end) on. A line ends at LF, with or without a CR
// before it; lines cut across TCP chunks are joined again. What cannot be a
// cluster line (a line longer than kMaxLineBytes, the unfinished tail of a
// connection the node closed) is handed to unparsedText only, cut short, for
// the operator to see: it never reaches the spot parsers.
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

    // The longest line the link takes as a cluster line.
    static constexpr int kMaxLineBytes = 2048;

    // Called for every received line, in order.
    std::function<void(const QString& line)> lineReceived;
    // Text to show but not to parse: the head of an overlong line (with how
    // long the line was) or a tail left when the node closed mid-line.
    std::function<void(const QString& text)> unparsedText;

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
    void takeLines();
    void showUnparsed(const QByteArray& head, qint64 length, bool cutByClose);
    void sendPassword();

    QTcpSocket* socket_;
    QTimer keepAliveTimer_;
    bool readScheduled_ = false;
    QByteArray pending_;
    // Bytes of an overlong line passed over until its line end.
    qint64 skipping_ = -1;
    QByteArray skippedHead_;
    QDateTime lastReceived_;
    int idleMinutes_ = 0;
    bool retroFetched_ = false;
    bool loggedOn_ = false;
    bool passwordSent_ = false;
    QString linkState_ = QStringLiteral("Disconnected ");
};

} // namespace qv
