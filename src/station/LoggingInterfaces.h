#pragma once

#include "station/DdeLinks.h"
#include "station/IntakeQueue.h"
#include "station/IntakeSettings.h"
#include "station/IntakeSteps.h"
#include "station/MixwIntake.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QUdpSocket>

class QNetworkDatagram;

#include <array>
#include <functional>
#include <memory>

namespace qv {

class RemoteExchange;
class FileWatch;
struct WsjtxStatus;

// The QSO intakes of the entry window and their switching: the four WSJT-X
// sockets sktUDP, the N1MM/ADIF socket sktN1MMUDP, the DDE links, the file
// watch, and the indicators the option frames show (UDPStatus, shUDP, the
// frames' captions). The menu's check marks are the frame's switches; this
// class opens and closes what they stand for.
class LoggingInterfaces : public QObject {
    Q_OBJECT
public:
    // entry: the entry window as the intakes reach it, nullptr while it is not loaded.
    LoggingInterfaces(std::function<IntakeEntry*()> entry, IntakeAwards* awards = nullptr,
                      DdeClientLinks* dde = nullptr, QObject* parent = nullptr);
    ~LoggingInterfaces() override;

    IntakeSettings& settings() { return settings_; }
    // The road of every intake to the entry window.
    IntakeQueue& queue() { return queue_; }
    void setAwards(IntakeAwards* awards) { awards_ = awards ? awards : &noAwards_; }
    void setRemote(RemoteExchange* remote) { remote_ = remote; }
    void setFileWatch(FileWatch* watch) { fileWatch_ = watch; }
    // The computer name QSOs are saved with (LocalComputerName).
    std::function<QString()> computerName;
    // The amplifier window as the WSJT-X intake reaches it: loaded
    // (AmpControlOpen) and the listener it follows (cmbUDPInstance, empty: all).
    std::function<bool()> ampControlOpen;
    std::function<QString()> ampInstance;

    // ---- Switching ----------------------------------------------------------------
    bool enableLoggingInterface(const QString& name);
    void disableLoggingInterface(const QString& name);
    // mode 1 N1MM, mode 3 ADIF.
    // told: the operator asked for it (a menu or an option button), so a port
    // held by another program is named in a message.
    bool enableLoggingInterfaceN1MM(int mode, bool told = true);
    // A click on a port's "Enable" box.
    void chkMultiUDPEnableClick(int index, bool ticked);
    // The menu's check entries after their mark flipped.
    void menuClicked(const QString& name);
    // The start-up: the marked intakes in order, then the N1MM socket in its mode.
    void startUp();
    // The option button of the N1MM socket.
    void chooseN1mmMode(bool n1mm, bool told = true);

    // ---- Indicators ---------------------------------------------------------------
    QString UDPStatus() const { return udpStatus_; }
    bool shUDP() const { return shUDP_; }
    void setShUDP(bool on);
    QString mixwFrameCaption() const { return mixwCaption_; }
    void setMixwFrameCaption(const QString& caption);
    QString n1mmFrameCaption() const { return n1mmCaption_; }
    QString label18() const { return label18_; }
    QString udpAddressShown() const { return udpAddressShown_; }
    QString n1mmAddressShown() const { return n1mmAddressShown_; }
    QString WSJTFrequency() const { return wsjtFrequency_; }
    // A new text runs WSJTFrequencyChange, as the box's change does.
    void setWSJTFrequency(const QString& text);
    bool socketOpen(int index) const;
    bool n1mmSocketOpen() const;
    quint16 n1mmBoundPort() const;

    // The QSO MixW or HamScope publishes, logged on their command.
    MixwIntake& mixw() { return mixw_; }

    // ---- Datagrams ----------------------------------------------------------------
    // What the sockets hand over; public so the UDP test window and the
    // benchmark read the same path.
    void handleWsjtx(int index, const QByteArray& data, const QHostAddress& sender);
    void handleN1mm(const QByteArray& data, const QHostAddress& sender);
    // Whether a sender may hand over QSOs: this computer, or a listed address.
    static bool senderAllowed(const QHostAddress& sender, const QStringList& allowed);
    // A status message's dial frequency, handed to the amplifier window while
    // it is loaded and follows this listener.
    void GetWSJTFreq(const WsjtxStatus& status, int index);

Q_SIGNALS:
    void changed();
    // A message for the operator, shown by the window in a message box.
    void message(const QString& text);
    // The WSJT-X frequency box changed (MHz text).
    void WSJTFrequencyChange(const QString& text);
    // MixW said its version: the MixW menu reads "MixW <version> DDE Enabled".
    void mixwVersion(const QString& version);

private:
    bool bindWsjtx(int index);
    void closeWsjtx(int index);
    bool take(QUdpSocket* socket, int index, const QNetworkDatagram& d);
    void portHeld(const QString& port, const char* what);
    // The option frame's text after a failed bind: the port and the reason.
    QString bindErrorText(const QString& port) const;
    // A datagram of the kind the other N1MM option takes (an ADIF record while
    // "N1MM" is chosen, an N1MM contact while "ADIF UDP" is): told once.
    void tellOtherKind(const QString& text, bool n1mm, const QString& computer);
    void setStatus(const QString& text);
    bool marked(const char* name) const;
    void setMark(const char* name, bool on);

    std::function<IntakeEntry*()> entry_;
    IntakeQueue queue_;
    IntakeAwards noAwards_;
    IntakeAwards* awards_;
    NoDdePartner noDde_;
    DdeClientLinks* dde_;
    MixwIntake mixw_;
    RemoteExchange* remote_ = nullptr;
    FileWatch* fileWatch_ = nullptr;
    IntakeSettings& settings_;
    std::array<std::unique_ptr<QUdpSocket>, 4> sktUDP_;
    std::unique_ptr<QUdpSocket> sktN1MMUDP_;
    QString udpStatus_ = QStringLiteral("UDP Status");
    bool shUDP_ = false;
    QString mixwCaption_;
    QString n1mmCaption_ = QStringLiteral("UDP Interface");
    QString label18_ = QStringLiteral("N1MM, ADIF, JTAlert");
    QString udpAddressShown_ = QStringLiteral("127.0.0.1");
    QString n1mmAddressShown_ = QStringLiteral("127.0.0.1");
    QString wsjtFrequency_ = QStringLiteral("0");
    QString lastBindError_;
    bool otherKindTold_ = false;
};

} // namespace qv
