/*
 * Links copies of the program over UDP. Every saved QSO is sent by udpHandOver as one ADIF record
 * built by buildADIF. INIT binds the receive socket and feeds datagrams to handleDatagram in short
 * turns. handleDatagram filters senders through peerAllowed, answers "Quorvane::"-prefixed control
 * texts (test, acknowledge, logged L>, relayed R>) and refuses rule-breaking ADIF records at once;
 * all other records are queued as IntakeJobs for the entry window. load and unload toggle ready_,
 * which gates outgoing notices and the save's hand-over. Every visible change is announced through
 * changed().
 */
#include "station/RemoteExchange.h"

#include "convert/AdifField.h"
#include "convert/DecimalText.h"
#include "convert/ModeConversions.h"
#include "convert/SystemPing.h"
#include "entry/EntryContext.h"
#include "platform/net/DatagramTurns.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"
#include "station/AdifIntake.h"
#include "station/IntakeSettings.h"
#include "station/SectionKeys.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QPointer>

namespace qv {

namespace {
// All settings read and written here live in this one section.
const SectionKeys kExchangeKeys{QStringLiteral("MixWOPTIONS")};
// Control texts start with this prefix; anything else received is treated as an ADIF record.
const QString kPrefix = QStringLiteral("Quorvane::");
// A 4 MiB receive buffer, so bursts of records are not dropped while they wait for their turn to
// be read.
constexpr int kExchangeReceiveBuffer = 4 * 1024 * 1024;
} // namespace

// The exchange starts on its own queue and an award set that plans nothing, until setQueue and
// setAwards are called. The default ping counts an address as answered when PingHost returns 0.
RemoteExchange::RemoteExchange(std::function<IntakeEntry*()> entry, QObject* parent)
    : QObject(parent), entry_(std::move(entry)), ownQueue_(entry_), awards_(&noAwards_)
{
    pingAddress = [](const QString& a) { return PingHost(a) == 0; };
}

RemoteExchange::~RemoteExchange() = default;

void RemoteExchange::readSettings(const QString& n1mmPortDefault)
{
    settings_.addressRX = kExchangeKeys.trimmedOr(QStringLiteral("RemoteADIFUDP_AddressRX"), settings_.addressRX);
    // The receive port defaults to the N1MM socket's port when none is stored.
    settings_.portRX = kExchangeKeys.trimmedOr(QStringLiteral("RemoteADIFUDP_PortRX"), n1mmPortDefault);
    settings_.addressTX = kExchangeKeys.trimmedOr(QStringLiteral("RemoteADIFUDP_AddressTX"), settings_.addressTX);
    settings_.portTX = kExchangeKeys.trimmedOr(QStringLiteral("RemoteADIFUDP_PortTX"), settings_.portTX);
    settings_.tx = kExchangeKeys.isOn(QStringLiteral("RemoteADIFSend_chkADIFSend"));
    bool ok = false;
    const int top = kExchangeKeys.raw(QStringLiteral("RemoteADIFUDP_top")).toInt(&ok);
    // A missing or non-numeric position reads as -1, meaning the window has not been placed.
    settings_.top = ok ? top : -1;
    const int left = kExchangeKeys.raw(QStringLiteral("RemoteADIFUDP_left")).toInt(&ok);
    settings_.left = ok ? left : -1;
    // Peers may be separated by commas, semicolons or whitespace; empty pieces are skipped.
    settings_.peers = kExchangeKeys.raw(QStringLiteral("RemoteADIFUDP_Peers"))
                          .split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
}

void RemoteExchange::writeSettings() const
{
    kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_AddressTX"), settings_.addressTX);
    kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_PortTX"), settings_.portTX);
    kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_PortRX"), settings_.portRX);
    kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_AddressRX"), settings_.addressRX);
    kExchangeKeys.putBit(QStringLiteral("RemoteADIFSend_chkADIFSend"), settings_.tx);
    // Position keys are written only once the window has been placed, so -1 is never stored.
    if (settings_.top >= 0)
        kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_top"), QString::number(settings_.top));
    if (settings_.left >= 0)
        kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_left"), QString::number(settings_.left));
    kExchangeKeys.put(QStringLiteral("RemoteADIFUDP_Peers"), settings_.peers.join(QLatin1Char(',')));
}

void RemoteExchange::load()
{
    // ready_ stays false while INIT runs, so the test packet may go out but no logged or refused
    // notice does.
    ready_ = false;
    shownName_ = computerName ? computerName() : QString();
    INIT();
    ready_ = true;
    Q_EMIT changed();
}

void RemoteExchange::unload()
{
    ready_ = false;
    if (rx_) {
        rx_->close();
        // The socket is released and deleted later rather than destroyed, because its read
        // callback may still be on the stack. That callback drops datagrams once rx_ no longer
        // points to it.
        rx_.release()->deleteLater();
    }
    Q_EMIT changed();
}

bool RemoteExchange::rxBound() const { return rx_ && rx_->state() == QAbstractSocket::BoundState; }

void RemoteExchange::INIT()
{
    if (rx_) {
        rx_->close();
        rx_.release()->deleteLater();
    }
    const quint16 port = portNumber(settings_.portRX);
    const QHostAddress asked(settings_.addressRX);
    // A broadcast or unset address means every interface; a local address binds it alone.
    const bool anyInterface = asked.isNull() || asked == QHostAddress::Broadcast || asked == QHostAddress::AnyIPv4 ||
                              !QNetworkInterface::allAddresses().contains(asked);
    auto socket = std::make_unique<QUdpSocket>();
    // With DontShareAddress, a port already bound (for example by the N1MM socket) makes the bind
    // fail and leads to the explanatory line below.
    if (port != 0 &&
        socket->bind(anyInterface ? QHostAddress(QHostAddress::AnyIPv4) : asked, port, QAbstractSocket::DontShareAddress)) {
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, kExchangeReceiveBuffer);
        // Records wait in the queue and control texts are quick, but a sender
        // that keeps pace must not hold the window: handled in short turns.
        QUdpSocket* raw = socket.get();
        readInTurns(raw, [self = QPointer<RemoteExchange>(this), raw](const QNetworkDatagram& d) {
            // The socket was replaced or the exchange destroyed: the turn stops reading.
            if (!self || self->rx_.get() != raw)
                return false;
            self->handleDatagram(QString::fromUtf8(d.data()), d.senderAddress());
            // Reading continues only if handling this datagram did not unload or rebind the
            // exchange.
            return self && self->rx_.get() == raw;
        });
        rx_ = std::move(socket);
    } else {
        // Without a receive port the window can still send; say why it hears nothing.
        QString line = QStringLiteral("RX port ") + settings_.portRX + QStringLiteral(" not available");
        if (n1mmPort && port != 0 && n1mmPort() == port)
            line += QStringLiteral(": it is the N1MM / ADIF UDP port");
        addLine(line);
    }
    // Runs even when binding failed, so sending can still be tested.
    TestAddress();
}

void RemoteExchange::TestAddress()
{
    rxGreen_ = false;
    txGreen_ = false;
    if (pingAddress && pingAddress(settings_.addressRX))
        rxGreen_ = true;
    // Green means only that the ping was answered; a failed send turns TX back to red.
    if (pingAddress && pingAddress(settings_.addressTX))
        txGreen_ = true;
    // The test packet goes out only while TX is on; the copy that receives it shows it and
    // acknowledges.
    if (settings_.tx)
        SendPacket(kPrefix + QStringLiteral(">Test packet from: ") + shownName_);
    Q_EMIT changed();
}

bool RemoteExchange::SendPacket(const QString& text)
{
    // A new socket is used for each datagram. An address that does not parse, port 0 or a short
    // write all count as a failure.
    const QHostAddress to(settings_.addressTX);
    const quint16 port = portNumber(settings_.portTX);
    QUdpSocket tx;
    const QByteArray bytes = text.toUtf8();
    if (to.isNull() || port == 0 || tx.writeDatagram(bytes, to, port) != bytes.size()) {
        txGreen_ = false;
        Q_EMIT changed();
        return false;
    }
    return true;
}

void RemoteExchange::setTx(bool on)
{
    settings_.tx = on;
    Q_EMIT changed();
}

void RemoteExchange::clearLog()
{
    lines_.clear();
    Q_EMIT changed();
}

void RemoteExchange::addLine(const QString& line)
{
    lines_ << line;
    ++linesAdded_;
    // A flood of control texts keeps the newest lines, not every line.
    if (lines_.size() > logLineLimit())
        lines_.remove(0, lines_.size() - logLineLimit());
    Q_EMIT changed();
}

QString RemoteExchange::buildADIF(const QsoValues& q) const
{
    IntakeEntry* entry = entry_ ? entry_() : nullptr;
    // The date is parsed by the entry window; with no window the record carries an invalid date.
    const QDate date = entry ? entry->parseDate(q.Date) : QDate();
    const ADIFModeInfo mode = GetADIFMode(q.Mode.trimmed(), false);
    QString mhz = q.Band.trimmed();
    // A decimal comma is accepted: "14,074" becomes 14.074 before it is written as FREQ.
    mhz.replace(QLatin1Char(','), QLatin1Char('.'));
    // The log's station callsign is preferred; the operator callsign fills in when it is empty.
    const QString station =
        !logContext().StationCallsign.isEmpty() ? logContext().StationCallsign : userConfig().identity.OperatorCallsign;
    auto f = [](const char* name, const QString& value) { return BuildADIFField(QString::fromLatin1(name), QString(), value); };
    QString r = f("QV_ComputerName", computerName ? computerName() : QString()) + f("CALL", q.Callsign.trimmed()) +
                f("QSO_DATE", FormatADIFDate(date)) + f("TIME_ON", q.STime) + f("TIME_OFF", q.ETime) +
                f("FREQ", PointDecimal(ReadDecimal(mhz).value_or(0))) + f("MODE", mode.AdifMode);
    // SUBMODE appears only when the mode table gives one for this mode.
    if (!mode.AdifSubMode.isEmpty())
        r += f("SUBMODE", mode.AdifSubMode);
    r += f("TX_PWR", q.Pwr) + f("RST_SENT", q.ReportOut) + f("RST_RCVD", q.ReportIn) + f("QV_QSL_RCVD", q.QSLIn) +
         f("QV_QSL_SENT", q.QSLOut) + f("QV_Remarks", q.Remarks) + f("QV_User", q.User) + f("STATION_CALLSIGN", station) +
         f("DXCC", QString::number(q.Code.toInt()));
    return r + QStringLiteral("<EOR>");
}

void RemoteExchange::udpHandOver(const QsoValues& q)
{
    SendPacket(buildADIF(q));
}

bool RemoteExchange::peerAllowed(const QHostAddress& sender) const
{
    // A peer list, when set, is the only allowance: loopback and local networks are not added to
    // it. TolerantConversion lets an IPv4-mapped IPv6 sender match its IPv4 peer.
    if (!settings_.peers.isEmpty()) {
        for (const QString& p : settings_.peers)
            if (QHostAddress(p).isEqual(sender, QHostAddress::TolerantConversion))
                return true;
        return false;
    }
    if (sender.isLoopback())
        return true;
    // The sender's IPv4 form is tested as well, so a mapped IPv6 sender still falls inside an IPv4
    // subnet.
    const QHostAddress v4(sender.toIPv4Address());
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (e.prefixLength() > 0 && (sender.isInSubnet(e.ip(), e.prefixLength()) || v4.isInSubnet(e.ip(), e.prefixLength())))
                return true;
    return false;
}

void RemoteExchange::answerRefused(const QString& call, const QString& local, const QString& words)
{
    // The copy that sent it hears why its QSO is not in this log.
    if (ready_)
        SendPacket(kPrefix + QStringLiteral("L>Refused ") + call + QStringLiteral(" by ") + local + QStringLiteral(": ") +
                   QString(words).replace(QLatin1Char('>'), QLatin1Char(' ')));
}

void RemoteExchange::handleDatagram(const QString& text, const QHostAddress& sender)
{
    if (!peerAllowed(sender))
        return;
    const QString local = computerName ? computerName() : QString();
    // Test and acknowledge texts are handled before the echo check, so they still work when RX and
    // TX are the same address and port.
    if (text.startsWith(kPrefix + QStringLiteral(">Test packet"))) {
        addLine(text.section(QLatin1Char('>'), 1, 1));
        txGreen_ = true;
        if (settings_.tx)
            SendPacket(kPrefix + QStringLiteral(">Acknowledged by: ") + shownName_);
        Q_EMIT changed();
        return;
    }
    if (text.startsWith(kPrefix + QStringLiteral(">Acknowledged by"))) {
        addLine(text.section(QLatin1Char('>'), 1, 1));
        txGreen_ = true;
        Q_EMIT changed();
        return;
    }
    // The window would hear its own sending.
    if (QHostAddress(settings_.addressRX) == QHostAddress(settings_.addressTX) &&
        portNumber(settings_.portRX) == portNumber(settings_.portTX))
        return;
    if (text.startsWith(kPrefix + QStringLiteral("L>"))) {
        // A logged notice is relayed back only while this copy is sending.
        if (!settings_.tx)
            return;
        QString part = text.section(QLatin1Char('>'), 1, 1);
        if (!shownName_.isEmpty())
            part.replace(shownName_, local);
        addLine(part);
        txGreen_ = true;
        SendPacket(kPrefix + QStringLiteral("R>") + part + QStringLiteral(" to ") + shownName_);
        return;
    }
    if (text.startsWith(kPrefix + QStringLiteral("R>"))) {
        // For example, the R> text "Logged K1ABC to A to B" arriving at A loses " to A" and then
        // reads "Logged K1ABC from B".
        QString part = text.section(QLatin1Char('>'), 1);
        part.remove(QStringLiteral(" to ") + local);
        part.replace(QStringLiteral("to"), QStringLiteral("from"));
        addLine(part);
        txGreen_ = true;
        Q_EMIT changed();
        return;
    }
    // A record that breaks the one rule is refused as it arrives, and its copy told why.
    if (const std::optional<IntakeQso> qso = adifRecordQso(text, intakeSettings().options, true, local)) {
        const QString words = intake::refuseOnArrival(entry_ ? entry_() : nullptr, *qso, QStringLiteral("Remote ADIF"),
                                                      QStringLiteral("LOGFORM_Sub_logAddADIFQSO"));
        if (!words.isEmpty()) {
            answerRefused(RuleCallsign(qso->call), local, words);
            return;
        }
    }
    IntakeJob job;
    job.source = QStringLiteral("Remote ADIF");
    job.key = adifRecordKey(text, intakeSettings().options, true);
    // The callsign is taken from the first '|' field of the key, which is empty when the record
    // has no key.
    job.callsign = job.key.section(QLatin1Char('|'), 0, 0);
    job.run = [this, text, local](IntakeEntry& entry) {
        // The record is logged only when the queue runs the job, with the awards set at that time;
        // the sender is told whether it was logged or refused.
        const AdifIntakeResult r = LogAddADIFQSO(entry, intakeSettings().options, *awards_, text, local);
        if (r.outcome == IntakeOutcome::Logged && ready_)
            SendPacket(kPrefix + QStringLiteral("L>Logged ") + r.callsign + QStringLiteral(" to ") + local);
        if (r.outcome == IntakeOutcome::Refused)
            answerRefused(r.callsign, local, r.refused);
        return r.outcome;
    };
    queue_->offer(std::move(job));
}

} // namespace qv
