#pragma once

#include "cluster/link/AgwFrame.h"

#include <QObject>
#include <QString>

#include <deque>

class QTcpSocket;

namespace qv {

// The AGW packet engine's client library, spoken over the engine's TCP
// interface (AGWPE, or direwolf's AGWPORT): the four calls the cluster window
// uses. The engine's connect, data and disconnect frames ('C', 'D', 'd') are
// handed on as the library's kinds 99, 68 and 100.
class AgwEngine : public QObject {
    Q_OBJECT
public:
    explicit AgwEngine(QObject* parent = nullptr);
    ~AgwEngine() override;

    // Where the engine listens ("127.0.0.1:8000"); a port alone means 127.0.0.1.
    void setAddress(const QString& address);
    QString address() const;
    // How long the opening may take (connect and the answer to the callsign).
    int startWaitMs = 5000;
    // The most data one frame may carry; a frame declaring more ends the link.
    static constexpr quint32 kMaxFrameData = 64 * 1024;

    // Opens the link and registers the callsign ('X'); non-zero when the
    // engine took it. Zero: problem() says why (no engine, refused, silent).
    int AGWStartPoll(const QString& call, const QString& program, int callLength, int programLength);
    // Sends a frame of the given kind to a station; 'c' opens a connection.
    // False when nothing could be sent.
    bool AGWPutData(const QString& call, const QByteArray& data, int kind, int length, int unused);
    // The next frame the engine sent, non-zero when there was one.
    int AGWGetData(QString& call, QByteArray& data, int& kind, int& length, int& unused);
    void AGWClose();

    bool isOpen() const;
    // Why the last call failed or what was lost, for the operator; empty when
    // nothing went wrong.
    QString problem() const { return problem_; }

Q_SIGNALS:
    // Frames have arrived (or the engine closed the link): poll now.
    void framesWaiting();
    // The engine closed the link or sent what cannot be a frame; the text says
    // what was lost.
    void linkLost(const QString& why);

private:
    void onClosed();
    bool fail(const QString& why);
    int failStart(const QString& why);

    QTcpSocket* socket_;
    QString host_ = QStringLiteral("127.0.0.1");
    quint16 port_ = 8000;
    QByteArray call_;
    QByteArray buffer_;
    std::deque<AgwFrame> early_;   // frames that came while waiting for the registration
    QString problem_;
    bool closing_ = false;
    bool closedByEngine_ = false;
    bool lostTold_ = false;
};

// The engine's address setting read leniently: "host:port", "port" or empty.
bool parseAgwAddress(const QString& text, QString& host, quint16& port);

} // namespace qv
