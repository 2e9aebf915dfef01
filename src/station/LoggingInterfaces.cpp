/*
 * Runs the intakes from other logging programs: DDE links for the MixW and Hamscope intakes, one
 * shared hand-over file watch for FLDigi and JTAlert, up to four WSJT-X UDP sockets, and one
 * socket that takes either N1MM contacts or ADIF records. Menu marks in MenuSwitches record which
 * intakes run; menuClicked keeps clashing intakes apart, and startUp opens whatever is marked.
 * Each datagram passes from readInTurns through take to handleWsjtx or handleN1mm, which check the
 * sender, judge the QSO at once with refuseOnArrival and otherwise queue an IntakeJob for the
 * entry window. Status and caption texts live here, and each change is announced with changed().
 */
#include "station/LoggingInterfaces.h"

#include "entry/QsoFields.h"
#include "mainwindow/MenuSwitches.h"
#include "platform/net/DatagramTurns.h"
#include "settings/ErrorLog.h"
#include "rig/frame/RigContext.h"
#include "settings/ErrorTrap.h"
#include "station/AdifIntake.h"
#include "station/FileWatch.h"
#include "station/N1mmIntake.h"
#include "station/RemoteExchange.h"
#include "station/WsjtxDatagram.h"
#include "station/WsjtxIntake.h"

#include <QNetworkDatagram>
#include <QPointer>

namespace qv {

namespace {
// Room for a burst of datagrams that arrive while a QSO is being saved.
constexpr int kIntakeReceiveBuffer = 4 * 1024 * 1024;

// Intake names and topics match case-insensitively, so "udp" selects the UDP intake.
bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
// An option frame's caption after a failed bind: short, so its narrow title
// bar shows it whole; the port and the reason stand in the frame.
const QString kBindErrorCaption = QStringLiteral("Error on UDP");
} // namespace

// Missing awards or DDE objects are replaced by the object's own noAwards_ and noDde_, so awards_
// and dde_ are never null and later calls need no checks.
LoggingInterfaces::LoggingInterfaces(std::function<IntakeEntry*()> entry, IntakeAwards* awards, DdeClientLinks* dde,
                                     QObject* parent)
    : QObject(parent), entry_(std::move(entry)), queue_(entry_), awards_(awards ? awards : &noAwards_),
      dde_(dde ? dde : &noDde_), mixw_(entry_), settings_(intakeSettings())
{
    // The MixW intake reaches the program only through these hooks, and its offer hook feeds the
    // same queue as the UDP intakes, so its QSOs wait their turn with theirs.
    mixw_.computerName = [this] { return computerName ? computerName() : QString(); };
    mixw_.poke = [this](const QString& topic, const QString& item, const QString& text) { return dde_->poke(topic, item, text); };
    mixw_.rigLogFreq = [] { return rig::RigContext::instance().RigLogFreq; };
    mixw_.udpIntakeOn = [this] { return marked("mnuInterfaceUDPEnable"); };
    mixw_.offer = [this](IntakeJob job) { queue_.offer(std::move(job)); };
    // On topic MixW|Info only a non-blank Version is passed on, as mixwVersion; every other
    // topic's change goes to the MixW intake.
    dde_->itemChanged = [this](const QString& topic, const QString& item, const QString& value) {
        if (topic.compare(QLatin1String("MixW|Info"), Qt::CaseInsensitive) == 0) {
            if (item.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
                Q_EMIT mixwVersion(value.trimmed());
            return;
        }
        mixw_.itemChanged(topic, item, value);
    };
}

LoggingInterfaces::~LoggingInterfaces() = default;

bool LoggingInterfaces::marked(const char* name) const
{
    return MenuSwitches::shared().isChecked(QString::fromLatin1(name));
}

void LoggingInterfaces::setMark(const char* name, bool on)
{
    MenuSwitches::shared().setChecked(QString::fromLatin1(name), on);
}

void LoggingInterfaces::setStatus(const QString& text)
{
    udpStatus_ = text;
    Q_EMIT changed();
}

void LoggingInterfaces::setMixwFrameCaption(const QString& caption)
{
    mixwCaption_ = caption;
    Q_EMIT changed();
}

void LoggingInterfaces::portHeld(const QString& port, const char* what)
{
    Q_EMIT message(QStringLiteral("UDP port ") + port + QStringLiteral(" (") + QLatin1String(what) +
                   QStringLiteral(") cannot be opened: ") + lastBindError_);
}

QString LoggingInterfaces::bindErrorText(const QString& port) const
{
    // Which port and why, shown in the frame's text: its narrow title bar
    // keeps only the short caption whole.
    return QStringLiteral("Error on UDP port ") + port.trimmed() + QStringLiteral(": ") + lastBindError_;
}

void LoggingInterfaces::setShUDP(bool on)
{
    shUDP_ = on;
    Q_EMIT changed();
}

bool LoggingInterfaces::socketOpen(int index) const
{
    return index >= 0 && index < 4 && sktUDP_[size_t(index)] &&
           sktUDP_[size_t(index)]->state() == QAbstractSocket::BoundState;
}

bool LoggingInterfaces::n1mmSocketOpen() const
{
    return sktN1MMUDP_ && sktN1MMUDP_->state() == QAbstractSocket::BoundState;
}

quint16 LoggingInterfaces::n1mmBoundPort() const { return n1mmSocketOpen() ? sktN1MMUDP_->localPort() : 0; }

// A datagram from this computer is always accepted; any other sender must equal a listed address.
// TolerantConversion lets an IPv4-mapped IPv6 sender match its IPv4 entry, and an entry that is no
// address matches nothing.
bool LoggingInterfaces::senderAllowed(const QHostAddress& sender, const QStringList& allowed)
{
    if (sender.isLoopback())
        return true;
    for (const QString& a : allowed)
        if (QHostAddress(a).isEqual(sender, QHostAddress::TolerantConversion))
            return true;
    return false;
}

bool LoggingInterfaces::bindWsjtx(int index)
{
    // index must lie in 0..3; it is not checked here. A port box that holds no port, or an address
    // that does not parse, fails before any socket exists.
    const quint16 port = portNumber(settings_.udpPort[size_t(index)]);
    const QHostAddress address(settings_.udpAddress);
    if (port == 0 || address.isNull()) {
        lastBindError_ = QStringLiteral("not a port number");
        return false;
    }
    auto socket = std::make_unique<QUdpSocket>();
    // No address sharing: a port another program holds is a failure, and two
    // intakes never both receive one datagram.
    if (!socket->bind(address, port, QAbstractSocket::DontShareAddress)) {
        lastBindError_ = socket->error() == QAbstractSocket::AddressInUseError
                             ? QStringLiteral("another program holds it")
                             : socket->errorString();
        return false;
    }
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kIntakeReceiveBuffer);
    QUdpSocket* raw = socket.get();
    // The callback holds this object by QPointer and the socket by raw pointer; it answers false
    // once this object is gone or once take finds the socket is no longer the current one.
    readInTurns(raw, [self = QPointer<LoggingInterfaces>(this), raw, index](const QNetworkDatagram& d) {
        return self && self->take(raw, index, d);
    });
    // The socket is stored only after a successful bind, so socketOpen(index) is false on every
    // failure path.
    sktUDP_[size_t(index)] = std::move(socket);
    if (index == 0)
        udpAddressShown_ = raw->localAddress().toString();
    return true;
}

void LoggingInterfaces::closeWsjtx(int index)
{
    // release hands the socket to deleteLater, which destroys it from the event loop, so a close
    // made from inside this socket's own read callback leaves the object alive until that callback
    // returns. The emptied slot makes take see the socket as no longer current.
    if (auto& s = sktUDP_[size_t(index)]) {
        s->close();
        s.release()->deleteLater();
    }
}

bool LoggingInterfaces::take(QUdpSocket* socket, int index, const QNetworkDatagram& d)
{
    // The QSOs wait in the queue, which the event loop works. A socket closed
    // or replaced meanwhile hands on nothing more.
    auto current = [&] { return index >= 0 ? sktUDP_[size_t(index)].get() == socket : sktN1MMUDP_.get() == socket; };
    if (!current())
        return false;
    // Index -1 marks the N1MM socket; 0..3 are the WSJT-X sockets.
    if (index >= 0)
        handleWsjtx(index, d.data(), d.senderAddress());
    else
        handleN1mm(d.data(), d.senderAddress());
    // Checked again after handling, since handling may have led to this socket's close or
    // replacement; false then tells readInTurns that the socket is no longer the one in use.
    return current();
}

bool LoggingInterfaces::enableLoggingInterface(const QString& name)
{
    ErrorTrap trap(QStringLiteral("LOGFORM_Sub_enableLoggingInterface"));
    bool ok = true;
    if (same(name, "MixW")) {
        // Only the QSO link decides success; the Info link for the version is asked for after it,
        // and its result is ignored.
        ok = dde_->linkItems(QStringLiteral("MixW|QSO"), mixwItems());
        if (ok) {
            setShUDP(true);
            // MixW's version, for the menu's caption; the intake works without it.
            dde_->linkItems(QStringLiteral("MixW|Info"), {QStringLiteral("Version")});
        }
    } else if (same(name, "Hamscope")) {
        ok = dde_->linkItems(QStringLiteral("HamScope|LogData"), hamscopeItems());
        if (ok)
            setShUDP(true);
    } else if (same(name, "FLDigi") || same(name, "JTAlert")) {
        // The file watch is shared: true loads it for JTAlert, false for FLDigi. This branch never
        // fails.
        if (fileWatch_)
            fileWatch_->load(same(name, "JTAlert"));
        setShUDP(true);
    } else if (same(name, "UDP")) {
        setStatus(QStringLiteral("UDP Disconnected"));
        // Socket 0 is bound only when it is not open yet, so calling this again, as the
        // extra-socket checkboxes do, leaves a listening socket alone.
        if (!socketOpen(0)) {
            ok = bindWsjtx(0);
            if (ok) {
                setShUDP(true);
                setStatus(QStringLiteral("UDP Connected"));
                mixwCaption_ = QStringLiteral("UDP Interface");
            } else {
                // The intake is off: its mark goes, and the operator learns which port and why.
                setMark("mnuInterfaceUDPEnable", false);
                mixwCaption_ = kBindErrorCaption;
                setStatus(QStringLiteral("UDP Disconnected - ") + bindErrorText(settings_.udpPort[0]));
                portHeld(settings_.udpPort[0], "WSJT-X");
            }
        }
        // Extra sockets 1..3 are tried only while ok holds, so a failed socket 0 leaves them
        // closed; a failed extra socket only loses its tick and does not make this call fail.
        for (int i = 1; ok && i <= 3; ++i) {
            if (settings_.multiUdpEnable[size_t(i)] && !socketOpen(i)) {
                if (bindWsjtx(i)) {
                    setShUDP(true);
                    setStatus(QStringLiteral("UDP %1 Connected").arg(i));
                } else {
                    // This port's "Enable" box goes; the others listen on.
                    settings_.multiUdpEnable[size_t(i)] = false;
                    portHeld(settings_.udpPort[size_t(i)], i == 1 ? "WSJT-X 1" : i == 2 ? "WSJT-X 2" : "WSJT-X 3");
                }
            }
        }
    }
    if (ok)
        return true;
    // For the DDE intakes, the frame is hidden only when no file-watch or UDP intake is marked to
    // use it.
    if (same(name, "MixW") || same(name, "Hamscope")) {
        if (!marked("mnuFileChangeNotifyImportEnable") && !marked("mnuFileChangeNotifyImportEnableJTAlert") &&
            !marked("mnuInterfaceUDPEnable"))
            setShUDP(false);
    }
    // Both DDE marks are cleared, whichever intake failed.
    setMark("mnuMixWEnable", false);
    setMark("mnuHamscopeEnable", false);
    if (ErrorLoggingOn())
        ErrorLog(trap.fullLabel(), 0,
                 same(name, "UDP") ? QStringLiteral("Address in use") : dde_->lastError());
    Q_EMIT changed();
    return false;
}

void LoggingInterfaces::disableLoggingInterface(const QString& name)
{
    // Only MixW, Hamscope, JTAlert and UDP are handled. Any other name, FLDigi included, does
    // nothing here; the FLDigi switch unloads the watch itself in menuClicked.
    if (same(name, "MixW")) {
        dde_->unlinkItems(QStringLiteral("MixW|QSO"));
        dde_->unlinkItems(QStringLiteral("MixW|Info"));
    } else if (same(name, "Hamscope")) {
        dde_->unlinkItems(QStringLiteral("HamScope|LogData"));
    } else if (same(name, "JTAlert")) {
        if (fileWatch_)
            fileWatch_->unload();
    } else if (same(name, "UDP")) {
        // All four WSJT-X sockets close, whatever their ticks say; the ticks are kept for the next
        // enable.
        for (int i = 0; i < 4; ++i)
            closeWsjtx(i);
        setStatus(QStringLiteral("UDP Port Closed"));
    }
}

bool LoggingInterfaces::enableLoggingInterfaceN1MM(int mode, bool told)
{
    // The old socket goes first, so a failed bind leaves no N1MM socket at all rather than the
    // previous one.
    if (sktN1MMUDP_) {
        sktN1MMUDP_->close();
        sktN1MMUDP_.release()->deleteLater();
    }
    const quint16 port = portNumber(settings_.n1mmPort);
    const QHostAddress address(settings_.n1mmAddress);
    auto socket = std::make_unique<QUdpSocket>();
    if (port == 0 || address.isNull() || !socket->bind(address, port, QAbstractSocket::DontShareAddress)) {
        // The reason, in order of checking: a bad port or address, a port another program holds,
        // or else the socket's own error text.
        lastBindError_ = port == 0 || address.isNull() ? QStringLiteral("not a port number")
                         : socket->error() == QAbstractSocket::AddressInUseError
                             ? QStringLiteral("another program holds it")
                             : socket->errorString();
        n1mmCaption_ = kBindErrorCaption;
        label18_ = bindErrorText(settings_.n1mmPort);
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("LOGFORM_Sub_enableN1MMLoggingInterface"), 0, lastBindError_);
        setMark("mnuInterfacen1mmUDPEnable", false);
        // At start-up told is false while the N1MM switch is off, so a held port is then only
        // logged and shown in the frame.
        if (told)
            portHeld(settings_.n1mmPort, mode == 1 ? "N1MM" : "ADIF UDP");
        Q_EMIT changed();
        return false;
    }
    socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kIntakeReceiveBuffer);
    QUdpSocket* raw = socket.get();
    readInTurns(raw, [self = QPointer<LoggingInterfaces>(this), raw](const QNetworkDatagram& d) {
        return self && self->take(raw, -1, d);
    });
    sktN1MMUDP_ = std::move(socket);
    // When the socket reports no local address, the loopback text is shown.
    n1mmAddressShown_ = raw->localAddress().isNull() ? QStringLiteral("127.0.0.1") : raw->localAddress().toString();
    // Only the value 1 selects N1MM; chooseN1mmMode passes 3 for ADIF UDP.
    settings_.n1mmMode = mode == 1;
    label18_ = mode == 1 ? QStringLiteral("N1MM Connected") : QStringLiteral("ADIF Connected");
    n1mmCaption_ = QStringLiteral("UDP Interface");
    // Chosen anew: a datagram of the other kind is told again.
    otherKindTold_ = false;
    Q_EMIT changed();
    return true;
}

void LoggingInterfaces::chooseN1mmMode(bool n1mm, bool told)
{
    // The choice is stored before the bind, so it stays even when the bind fails.
    settings_.n1mmMode = n1mm;
    enableLoggingInterfaceN1MM(n1mm ? 1 : 3, told);
}

void LoggingInterfaces::chkMultiUDPEnableClick(int index, bool ticked)
{
    if (index < 0 || index > 3)
        return;
    if (ticked) {
        const QString port = settings_.udpPort[size_t(index)].trimmed();
        for (int j = 0; j < 4; ++j) {
            // A port text already used by any of the other three sockets, ticked or not, refuses
            // the tick. The texts are compared trimmed and case-insensitively rather than as
            // numbers, so " 2241" matches "2241" but "02241" does not.
            if (j != index && settings_.udpPort[size_t(j)].trimmed().compare(port, Qt::CaseInsensitive) == 0) {
                settings_.multiUdpEnable[size_t(index)] = false;
                Q_EMIT message(QStringLiteral("Port already assigned"));
                Q_EMIT changed();
                return;
            }
        }
        settings_.multiUdpEnable[size_t(index)] = true;
        if (marked("mnuInterfaceUDPEnable")) {
            // Rebinding goes through the UDP enable, which opens only sockets that are not yet
            // open, so the others keep listening.
            enableLoggingInterface(QStringLiteral("UDP"));
            setShUDP(true);
        }
    } else {
        settings_.multiUdpEnable[size_t(index)] = false;
        // Unticking closes that socket at once, socket 0 included.
        closeWsjtx(index);
        setStatus(QStringLiteral("UDP %1 Disconnected").arg(index));
    }
    Q_EMIT changed();
}

void LoggingInterfaces::menuClicked(const QString& name)
{
    // The mark is read after the click changed it, so on is the new state.
    const bool on = MenuSwitches::shared().isChecked(name);
    // An intake that another switch closes loses its mark, so the menu shows
    // what runs and the next start opens the same.
    auto closeOther = [this](const char* intake, const char* mark) {
        disableLoggingInterface(QString::fromLatin1(intake));
        setMark(mark, false);
    };
    if (name == QLatin1String("mnuMixWEnable") || name == QLatin1String("mnuHamscopeEnable")) {
        const bool mixw = name == QLatin1String("mnuMixWEnable");
        const QString self = mixw ? QStringLiteral("MixW") : QStringLiteral("Hamscope");
        if (!on) {
            disableLoggingInterface(self);
        } else {
            // MixW and Hamscope exclude each other, and either one closes the UDP and JTAlert
            // intakes.
            if (mixw)
                closeOther("Hamscope", "mnuHamscopeEnable");
            else
                closeOther("MixW", "mnuMixWEnable");
            closeOther("UDP", "mnuInterfaceUDPEnable");
            closeOther("JTAlert", "mnuFileChangeNotifyImportEnableJTAlert");
            // The mark the operator just set goes again when the program does
            // not answer: say why, rather than leave a click that did nothing.
            if (!enableLoggingInterface(self))
                Q_EMIT message(QStringLiteral("Quorvane <> ") + self + QLatin1Char(' ') + dde_->lastError());
        }
    } else if (name == QLatin1String("mnuInterfaceUDPEnable")) {
        if (on) {
            setMark("mnuFileChangeNotifyImportEnableJTAlert", false);
            closeOther("Hamscope", "mnuHamscopeEnable");
            closeOther("MixW", "mnuMixWEnable");
            // The shared watch is unloaded here unless the FLDigi intake still has it marked.
            if (!marked("mnuFileChangeNotifyImportEnable"))
                disableLoggingInterface(QStringLiteral("JTAlert"));
            // When the bind fails, the frame is hidden unless FLDigi still uses it.
            if (enableLoggingInterface(QStringLiteral("UDP")))
                setShUDP(true);
            else if (!marked("mnuFileChangeNotifyImportEnable"))
                setShUDP(false);
        } else {
            disableLoggingInterface(QStringLiteral("UDP"));
            if (!marked("mnuFileChangeNotifyImportEnable"))
                setShUDP(false);
        }
    } else if (name == QLatin1String("mnuFileChangeNotifyImportEnable")) {
        // The shared watch is unloaded first, so it never watches both hand-overs; it is loaded
        // again for FLDigi only when the switch is on.
        if (fileWatch_)
            fileWatch_->unload();
        if (on) {
            setMark("mnuFileChangeNotifyImportEnableJTAlert", false);
            mixwCaption_ = QStringLiteral("FLDigi Interface");
            if (fileWatch_)
                fileWatch_->load(false);
            setShUDP(true);
        }
    } else if (name == QLatin1String("mnuFileChangeNotifyImportEnableJTAlert")) {
        if (fileWatch_)
            fileWatch_->unload();
        // The WSJT-X sockets lose their mark here; they are closed with it.
        if (marked("mnuInterfaceUDPEnable"))
            closeOther("UDP", "mnuInterfaceUDPEnable");
        mixwCaption_ = QStringLiteral("JT-Alert Interface");
        if (on) {
            // Switching JTAlert on also clears the N1MM and FLDigi marks.
            setMark("mnuInterfacen1mmUDPEnable", false);
            setMark("mnuFileChangeNotifyImportEnable", false);
            setShUDP(true);
            if (fileWatch_)
                fileWatch_->load(true);
        }
    } else if (name == QLatin1String("mnuInterfacen1mmUDPEnable")) {
        // This switch chooses the socket's kind rather than whether it listens: on rebinds the
        // socket for N1MM, off rebinds it for ADIF UDP.
        enableLoggingInterfaceN1MM(on ? 1 : 3);
        setMark("mnuFileChangeNotifyImportEnableJTAlert", false);
        if (fileWatch_)
            fileWatch_->unload();
    }
    Q_EMIT changed();
}

void LoggingInterfaces::startUp()
{
    // Each intake opens only when its mark was stored; a failed one clears its own mark in
    // enableLoggingInterface.
    if (marked("mnuMixWEnable"))
        enableLoggingInterface(QStringLiteral("MixW"));
    if (marked("mnuFileChangeNotifyImportEnable"))
        enableLoggingInterface(QStringLiteral("FLDigi"));
    if (marked("mnuFileChangeNotifyImportEnableJTAlert"))
        enableLoggingInterface(QStringLiteral("JTAlert"));
    if (marked("mnuInterfaceUDPEnable"))
        enableLoggingInterface(QStringLiteral("UDP"));
    // The stored option button binds the N1MM socket in its mode; a port held
    // elsewhere is named when the operator has the N1MM intake switched on.
    chooseN1mmMode(settings_.n1mmMode, marked("mnuInterfacen1mmUDPEnable"));
}

void LoggingInterfaces::handleWsjtx(int index, const QByteArray& data, const QHostAddress& sender)
{
    if (!senderAllowed(sender, settings_.udpAllowedSenders))
        return;
    const WsjtxMessage m = readWsjtxDatagram(data);
    // A datagram without the WSJT-X magic is dropped silently, before the status changes.
    if (!m.magicOk)
        return;
    setStatus(QStringLiteral("UDP Listening"));
    const QString computer = computerName ? computerName() : QString();
    auto fail = [&](const QString& description) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("LOGFORMSub_sktUDP_DataAr IDX=%1  %2").arg(index).arg(computer), 9, description);
    };
    // Type 1 is a status carrying the dial frequency, and type 5 is a logged QSO; every other type
    // is dropped.
    if (m.type == 1) {
        if (!m.status)
            fail(m.error);
        else
            GetWSJTFreq(*m.status, index);
        return;
    }
    if (m.type != 5)
        return;
    if (!m.logged) {
        fail(m.error);
        return;
    }
    const WsjtxQsoLogged q = *m.logged;
    const QString program = wsjtxProgramName(q.id);
    mixwCaption_ = QStringLiteral("UDP Logging: ") + program;
    const QString label = QStringLiteral("LOGFORMSub_sktUDP_DataAr IDX=%1  %2").arg(index).arg(computer);
    // A QSO that breaks the rule is refused here and never queued. With no entry window loaded,
    // refuseOnArrival returns empty and the QSO is queued, to be judged when it reaches the
    // window.
    if (!intake::refuseOnArrival(entry_ ? entry_() : nullptr, wsjtxQso(q, settings_.options), program, label)
             .isEmpty()) {
        Q_EMIT changed();
        return;
    }
    IntakeJob job;
    job.source = program;
    job.callsign = q.dxCall.trimmed().toUpper();
    job.key = wsjtxQsoKey(q);
    // The job copies the QSO, program, label and computer name as they arrived, but reads
    // settings_.options when it runs.
    job.run = [this, q, program, label, computer](IntakeEntry& entry) {
        setStatus(QStringLiteral("UDP: ") + program);
        ErrorTrap trap(label);
        IntakeOutcome outcome = IntakeOutcome::Ignored;
        // When the trapped call fails and a callsign is left in the window, the outcome becomes
        // InWindow, so the queue leaves that QSO to the operator; otherwise outcome keeps its
        // value, Ignored unless logWsjtxQso returned one.
        if (!trap.run([&] { outcome = logWsjtxQso(entry, settings_.options, *awards_, q, computer); }) &&
            !entry.text(QsoField::Callsign).isEmpty())
            outcome = IntakeOutcome::InWindow;
        return outcome;
    };
    queue_.offer(std::move(job));
    Q_EMIT changed();
}

void LoggingInterfaces::GetWSJTFreq(const WsjtxStatus& status, int index)
{
    // Frequencies are passed on only while the amplifier control is open; when its hook is not
    // set, nothing happens.
    if (index < 0 || index > 3 || !ampControlOpen || !ampControlOpen())
        return;
    const QString instance = ampInstance ? ampInstance().trimmed() : QString();
    // A named instance selects a socket by its port text: with ampInstance "2241", only the socket
    // on port "2241" feeds the frequency. An empty instance takes every socket.
    if (!instance.isEmpty() && instance.compare(settings_.udpPort[size_t(index)].trimmed(), Qt::CaseInsensitive) != 0)
        return;
    // Hz to MHz with up to 15 significant digits, so 14074000 Hz gives "14.074".
    setWSJTFrequency(QString::number(double(status.dialFrequencyHz) / 1000000.0, 'g', 15));
}

void LoggingInterfaces::setWSJTFrequency(const QString& text)
{
    // The signal fires only on a change, so repeated status datagrams at one frequency stay quiet.
    if (text == wsjtFrequency_)
        return;
    wsjtFrequency_ = text;
    Q_EMIT WSJTFrequencyChange(text);
}

void LoggingInterfaces::handleN1mm(const QByteArray& data, const QHostAddress& sender)
{
    if (!senderAllowed(sender, settings_.n1mmAllowedSenders))
        return;
    const QString computer = computerName ? computerName() : QString();
    const QString text = QString::fromUtf8(data);
    // The mode the datagram arrived in, whatever is chosen by the time it is taken.
    const bool n1mm = settings_.n1mmMode;
    // A datagram that is not of the chosen kind gives no QSO here; it is still queued below, and
    // its job settles the outcome when it runs.
    const std::optional<IntakeQso> qso =
        n1mm ? n1mmContactQso(text, settings_.options) : adifRecordQso(text, settings_.options, false, computer);
    const QString source = n1mm ? QStringLiteral("N1MM") : QStringLiteral("ADIF");
    const QString label = n1mm ? QStringLiteral("LOGFORM_Sub_N1MMlogAddQSO") : QStringLiteral("LOGFORM_Sub_logAddADIFQSO");
    // A QSO of the chosen kind re-arms the one-time notice about the other kind.
    if (qso)
        otherKindTold_ = false;
    else
        tellOtherKind(text, n1mm, computer);
    if (qso && !intake::refuseOnArrival(entry_ ? entry_() : nullptr, *qso, source, label).isEmpty())
        return;
    IntakeJob job;
    job.source = n1mm ? QStringLiteral("N1MM") : QStringLiteral("ADIF UDP");
    job.key = n1mm ? n1mmRecordKey(text, settings_.options) : adifRecordKey(text, settings_.options, false);
    // The key's first field is the upper-case call, which becomes the job's callsign; an empty key
    // gives an empty callsign and no duplicate check.
    job.callsign = job.key.section(QLatin1Char('|'), 0, 0);
    job.run = [this, text, n1mm, computer](IntakeEntry& entry) {
        IntakeOutcome outcome;
        QString call;
        if (n1mm) {
            const N1mmResult r = N1MMlogAddQSO(entry, settings_.options, *awards_, text, computer);
            outcome = r.outcome;
            call = r.callsign;
            if (!r.message.isEmpty())
                Q_EMIT message(r.message);
        } else {
            const AdifIntakeResult r = LogAddADIFQSOGeneral(entry, settings_.options, *awards_, text, computer);
            outcome = r.outcome;
            call = r.callsign;
        }
        // Only a logged QSO is reported to the remote station, and only while that link is ready.
        if (outcome == IntakeOutcome::Logged && remote_ && remote_->ready())
            remote_->SendPacket(QStringLiteral("Quorvane::L>Logged ") + call + QStringLiteral(" to ") + computer);
        Q_EMIT changed();
        return outcome;
    };
    queue_.offer(std::move(job));
}

void LoggingInterfaces::tellOtherKind(const QString& text, bool n1mm, const QString& computer)
{
    // A QSO of the kind the other option takes is not logged here: the
    // operator learns it once, not at every datagram of a flood, and again
    // only after a QSO of the chosen kind came or the option was chosen anew.
    std::optional<IntakeQso> other =
        n1mm ? adifRecordQso(text, settings_.options, false, computer) : n1mmContactQso(text, settings_.options);
    // Nothing is told for text that is neither kind, nor twice before the flag is re-armed.
    if (!other || otherKindTold_)
        return;
    otherKindTold_ = true;
    // An other-kind record with no call is named "?" in the notice.
    const QString call = other->call.trimmed().toUpper();
    const QString told =
        (n1mm ? QStringLiteral("N1MM intake: an ADIF record (%1) is not logged while \"N1MM\" is chosen; choose "
                               "\"ADIF UDP\" in the N1MM options to take ADIF records")
              : QStringLiteral("ADIF UDP intake: an N1MM contact (%1) is not logged while \"ADIF UDP\" is chosen; "
                               "choose \"N1MM\" in the N1MM options to take N1MM contacts"))
            .arg(call.isEmpty() ? QStringLiteral("?") : call);
    ErrorLog(QStringLiteral("LOGFORM_sktN1MMUDP_DataArrival port ") + settings_.n1mmPort.trimmed(), 0, told);
    // The notice goes both to the error log and, through the queue, to the entry window's message
    // line.
    queue_.tell(told);
}

} // namespace qv
