#pragma once

#include "entry/EntryServices.h"
#include "station/IntakeQueue.h"
#include "station/IntakeSteps.h"

#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QUdpSocket>

#include <functional>
#include <memory>

namespace qv {

// The exchange between copies of the program (the window frmRemoteUDP without
// its widgets): every QSO saved here goes out as one ADIF record in a datagram,
// records from the other copies are logged, and short control texts test the
// path and report what was logged. It is also the save's UDP hand-over step.
class RemoteExchange : public QObject, public QsoFollowUps {
    Q_OBJECT
public:
    struct Settings {
        QString addressRX = QStringLiteral("255.255.255.255");
        QString portRX;   // default: the N1MM socket's port
        QString addressTX = QStringLiteral("255.255.255.255");
        QString portTX = QStringLiteral("11173");
        bool tx = false;   // chkADIFSend "TX"
        int top = -1, left = -1;   // twips; -1 until the window was placed
        // Addresses of the copies records are taken from; empty: the computers
        // of this computer's own networks.
        QStringList peers;
    };

    RemoteExchange(std::function<IntakeEntry*()> entry, QObject* parent = nullptr);
    ~RemoteExchange() override;

    void setAwards(IntakeAwards* awards) { awards_ = awards; }
    // The intakes' one road to the entry window (the program's is shared).
    void setQueue(IntakeQueue* queue) { queue_ = queue ? queue : &ownQueue_; }
    // The message log keeps this many of the newest lines.
    static int logLineLimit() { return 500; }
    std::function<QString()> computerName;   // LocalComputerName
    // Ping answered (PingAddress); replaceable only by the program's own ping.
    std::function<bool(const QString& address)> pingAddress;
    // The N1MM socket's port, to name the clash when both want one port.
    std::function<quint16()> n1mmPort;

    Settings& settings() { return settings_; }
    void readSettings(const QString& n1mmPortDefault);
    void writeSettings() const;

    // RemoteUDPReady.
    bool ready() const { return ready_; }
    void load();
    void unload();
    void INIT();
    void TestAddress();
    bool SendPacket(const QString& text);
    void setTx(bool on);

    // The record buildADIF makes from a saved QSO.
    QString buildADIF(const QsoValues& q) const;

    // Receiving (the DataArrival event of winsockRX).
    void handleDatagram(const QString& text, const QHostAddress& sender);
    bool peerAllowed(const QHostAddress& sender) const;

    // What the window shows.
    QStringList logLines() const { return lines_; }
    // Lines added since the window started, those dropped from the top included.
    qint64 linesAdded() const { return linesAdded_; }
    void clearLog();
    QString computerNameShown() const { return shownName_; }
    bool rxConfirmed() const { return rxGreen_; }
    bool txConfirmed() const { return txGreen_; }
    bool rxBound() const;

    // The save's hand-over.
    bool udpHandOverReady() const override { return ready_ && settings_.tx; }
    void udpHandOver(const QsoValues& q) override;

Q_SIGNALS:
    void changed();

private:
    void addLine(const QString& line);
    void answerRefused(const QString& call, const QString& local, const QString& words);

    std::function<IntakeEntry*()> entry_;
    IntakeQueue ownQueue_;
    IntakeQueue* queue_ = &ownQueue_;
    IntakeAwards noAwards_;
    IntakeAwards* awards_ = nullptr;
    Settings settings_;
    std::unique_ptr<QUdpSocket> rx_;
    bool ready_ = false;
    bool rxGreen_ = false;
    bool txGreen_ = false;
    QString shownName_;
    QStringList lines_;
    qint64 linesAdded_ = 0;
};

} // namespace qv
