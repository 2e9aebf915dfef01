// Switching the intakes on and off by their menu marks, with a DDE partner that
// answers (a fake of the partner program) and without one (this system), and
// the intake settings as the configuration reader takes them.
#include "../entry/EntryFixture.h"

#include "mainwindow/MenuSwitches.h"
#include "station/FileWatch.h"
#include "station/IntakeSettings.h"
#include "station/LoggingInterfaces.h"
#include "station/RemoteExchange.h"
#include "support/program/FirstRun.h"

#include <QNetworkInterface>

namespace qv::test {
namespace {

// A MixW or HamScope that answers every link.
class AnsweringPartner : public DdeClientLinks {
public:
    QStringList linked;
    bool linkItems(const QString& topic, const QStringList& items) override
    {
        // Each link is stored as the topic, a colon, then the items joined by commas, so topic
        // "MixW|Info" with item "Version" gives "MixW|Info:Version".
        linked << topic + QLatin1Char(':') + items.join(QLatin1Char(','));
        // The fake accepts every link, so any failure seen in a test comes from the intake itself.
        return true;
    }
    // Removal is by prefix, so one call drops every recorded link whose text begins with the given
    // topic.
    void unlinkItems(const QString& topic) override { linked.removeIf([&](const QString& l) { return l.startsWith(topic); }); }
    QString lastError() const override { return {}; }
};

class IntakeSwitching : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // The menu marks are shared, so they are cleared before each test so that marks left by an
        // earlier test do not carry over.
        MenuSwitches::shared().reset();
        intakeSettings() = IntakeSettings();
        // Binding to port 0 lets the system pick a free port; the probe is destroyed when SetUp
        // returns, which frees the port before a test opens it as the first WSJT-X intake.
        QUdpSocket probe;
        probe.bind(QHostAddress::LocalHost, 0);
        intakeSettings().udpPort[0] = QString::number(probe.localPort());
    }
    void TearDown() override
    {
        // The shared marks are cleared again so that this test's marks do not reach the next test.
        MenuSwitches::shared().reset();
        EntryFixture::TearDown();
    }
    // A click on a mark: the frame flips it, the intakes follow.
    void click(LoggingInterfaces& links, const char* name)
    {
        // The order matters: the mark is flipped first, and menuClicked then acts on the mark's
        // new state.
        MenuSwitches::shared().click(QString::fromLatin1(name));
        links.menuClicked(QString::fromLatin1(name));
    }
    bool marked(const char* name) const { return MenuSwitches::shared().isChecked(QString::fromLatin1(name)); }
};

} // namespace

// The steps run in sequence, and each one starts from the marks the previous step left, because
// both LoggingInterfaces objects share the same menu switches.
TEST_F(IntakeSwitching, SwitchesAndWhatTheyLeaveOpen)
{
    struct Step {
        const char* click;
        bool partnerAnswers;
        bool udpOpen;
        bool shUDP;
        const char* status;
        std::initializer_list<const char*> markedAfter;
        std::initializer_list<const char*> clearedAfter;
    };
    const Step steps[] = {
        {"mnuInterfaceUDPEnable", true, true, true, "UDP Connected", {"mnuInterfaceUDPEnable"}, {}},
        // MixW closes the WSJT-X sockets and takes their mark.
        {"mnuMixWEnable", true, false, true, "UDP Port Closed", {"mnuMixWEnable"}, {"mnuInterfaceUDPEnable"}},
        {"mnuHamscopeEnable", true, false, true, "UDP Port Closed", {"mnuHamscopeEnable"}, {"mnuMixWEnable"}},
        {"mnuInterfaceUDPEnable", true, true, true, "UDP Connected", {"mnuInterfaceUDPEnable"}, {"mnuHamscopeEnable"}},
        {"mnuInterfaceUDPEnable", true, false, false, "UDP Port Closed", {}, {"mnuInterfaceUDPEnable"}},
        // Without a partner MixW fails: both DDE marks go, nothing is lit.
        {"mnuMixWEnable", false, false, false, "UDP Port Closed", {}, {"mnuMixWEnable", "mnuHamscopeEnable"}},
    };
    AnsweringPartner partner;
    // Only this object is given the fake partner, so only steps marked partnerAnswers can link
    // MixW or Hamscope.
    LoggingInterfaces answering(nullptr, nullptr, &partner);
    LoggingInterfaces silent(nullptr);   // this system: no DDE partner runs
    for (const Step& s : steps) {
        // Each step picks the object that matches whether a partner answers, but the marks it
        // checks afterwards are shared by both objects.
        LoggingInterfaces* links = s.partnerAnswers ? &answering : &silent;
        click(*links, s.click);
        EXPECT_EQ(links->socketOpen(0), s.udpOpen) << s.click;
        EXPECT_EQ(links->shUDP(), s.shUDP) << s.click;
        EXPECT_EQ(links->UDPStatus(), QString::fromLatin1(s.status)) << s.click;
        for (const char* m : s.markedAfter)
            EXPECT_TRUE(marked(m)) << s.click << " " << m;
        for (const char* m : s.clearedAfter)
            EXPECT_FALSE(marked(m)) << s.click << " " << m;
    }
    // The Hamscope step and the UDP steps after it leave the partner with no links, so every link
    // made while switching was removed again.
    EXPECT_TRUE(partner.linked.isEmpty());
}

TEST_F(IntakeSwitching, ASwitchThePartnerDoesNotAnswerIsToldWhy)
{
    LoggingInterfaces silent(nullptr);   // this system: no DDE partner runs
    for (const char* name : {"mnuMixWEnable", "mnuHamscopeEnable"}) {
        QStringList told;
        // The listener is attached only for this one click and removed right after, so each name
        // is checked against its own messages.
        auto c = QObject::connect(&silent, &LoggingInterfaces::message, [&](const QString& t) { told << t; });
        click(silent, name);
        QObject::disconnect(c);
        EXPECT_FALSE(marked(name)) << name;
        // A failed switch-on must give exactly one message, and that message names the program the
        // partner would have been.
        ASSERT_EQ(told.size(), 1) << name;
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("Quorvane <> ")
                                       + (QLatin1String(name) == QLatin1String("mnuMixWEnable") ? QStringLiteral("MixW ")
                                                                                                  : QStringLiteral("Hamscope "))))
            << told[0].toStdString();
    }
    // Switching off tells nothing.
    QStringList told;
    // The silent object stays connected, so a stray message from it would also make the final
    // check fail.
    QObject::connect(&silent, &LoggingInterfaces::message, [&](const QString& t) { told << t; });
    AnsweringPartner partner;
    LoggingInterfaces answering(nullptr, nullptr, &partner);
    QObject::connect(&answering, &LoggingInterfaces::message, [&](const QString& t) { told << t; });
    // With an answering partner, switching on and then off again must produce no message at all.
    click(answering, "mnuMixWEnable");
    click(answering, "mnuMixWEnable");
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(IntakeSwitching, MixWLinksItsItemsInOrder)
{
    AnsweringPartner partner;
    LoggingInterfaces links(nullptr, nullptr, &partner);
    click(links, "mnuMixWEnable");
    // MixW links two topics in a fixed order: first the QSO fields, then its version.
    ASSERT_EQ(partner.linked.size(), 2);
    EXPECT_EQ(partner.linked[0],
              QStringLiteral("MixW|QSO:Call,Date,Time,khz,Mode,RstRcv,RstSnt,Name,QTH,Changed,Loc,Command"));
    // Its version, for the menu's caption.
    EXPECT_EQ(partner.linked[1], QStringLiteral("MixW|Info:Version"));
    // The second click switches MixW off, and every recorded link must be gone afterwards.
    click(links, "mnuMixWEnable");
    EXPECT_TRUE(partner.linked.isEmpty());
}

TEST_F(IntakeSwitching, TheN1mmSocketRebindsInTheChosenMode)
{
    LoggingInterfaces links(nullptr);
    // The port is taken from a probe and then freed, so the N1MM socket can bind it.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    links.settings().n1mmPort = QString::number(probe.localPort());
    probe.close();
    // The first click sets N1MM mode; the second click goes back to ADIF mode, rebinding the
    // socket without closing the link.
    click(links, "mnuInterfacen1mmUDPEnable");
    EXPECT_EQ(links.label18(), QStringLiteral("N1MM Connected"));
    EXPECT_TRUE(links.settings().n1mmMode);
    click(links, "mnuInterfacen1mmUDPEnable");
    EXPECT_EQ(links.label18(), QStringLiteral("ADIF Connected"));
    EXPECT_TRUE(links.n1mmSocketOpen());
    // A port another program holds: the frame says so.
    QUdpSocket holder;
    // The holder keeps this port bound until the test ends, so the rebind in N1MM mode must fail.
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 0));
    links.settings().n1mmPort = QString::number(holder.localPort());
    links.chooseN1mmMode(true);
    EXPECT_EQ(links.n1mmFrameCaption(), QStringLiteral("Error on UDP"));
    EXPECT_EQ(links.label18(), QStringLiteral("Error on UDP port %1: another program holds it").arg(holder.localPort()));
}

TEST_F(IntakeSwitching, SendersOffThisComputerNeedToBeListed)
{
    struct Case {
        const char* sender;
        QStringList allowed;
        bool ok;
    };
    const Case cases[] = {
        {"127.0.0.1", {}, true},
        {"::1", {}, true},
        {"192.168.1.20", {}, false},
        {"192.168.1.20", {QStringLiteral("192.168.1.20")}, true},
        {"192.168.1.21", {QStringLiteral("192.168.1.20")}, false},
        {"::ffff:192.168.1.20", {QStringLiteral("192.168.1.20")}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoggingInterfaces::senderAllowed(QHostAddress(QString::fromLatin1(c.sender)), c.allowed), c.ok)
            << c.sender;
}

// Records from other copies are taken from the listed peers only; without a
// list, from this computer and the computers of its own networks.
TEST_F(IntakeSwitching, CopiesAreHeardOnlyFromPeers)
{
    // An address of one of this computer's own networks other than its own.
    QString neighbour;
    // The search keeps the first IPv4, non-loopback address whose prefix is shorter than 31 bits,
    // which leaves room for a second host on the same network.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (neighbour.isEmpty() && e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback() &&
                e.prefixLength() > 0 && e.prefixLength() < 31) {
                const quint32 net = e.ip().toIPv4Address() & e.netmask().toIPv4Address();
                const quint32 other = net | ((e.ip().toIPv4Address() & ~e.netmask().toIPv4Address()) == 1 ? 2 : 1);
                neighbour = QHostAddress(other).toString();
            }
    struct Case {
        QStringList peers;
        const char* sender;
        bool heard;
    };
    std::vector<Case> cases = {
        {{}, "127.0.0.1", true},
        {{}, "::1", true},
        {{}, "198.51.100.7", false},   // a documentation address: no network of ours
        {{QStringLiteral("198.51.100.7")}, "198.51.100.7", true},
        {{QStringLiteral("198.51.100.7")}, "::ffff:198.51.100.7", true},
        {{QStringLiteral("198.51.100.7")}, "198.51.100.8", false},
        // A list names the copies: even this computer is not heard unless listed.
        {{QStringLiteral("198.51.100.7")}, "127.0.0.1", false},
        {{QStringLiteral("198.51.100.7"), QStringLiteral("127.0.0.1")}, "127.0.0.1", true},
    };
    // The neighbour cases are only added when some local network was found; an empty sender in
    // them stands for that neighbour address.
    if (!neighbour.isEmpty()) {
        cases.push_back({{}, "", true});
        cases.push_back({{QStringLiteral("198.51.100.7")}, "", false});
    }
    RemoteExchange remote(nullptr);
    for (const Case& c : cases) {
        // An empty sender string is replaced with the neighbour address found above.
        const QString sender = *c.sender ? QString::fromLatin1(c.sender) : neighbour;
        // The peer list is replaced before each check, so no case inherits the list of the case
        // before it.
        remote.settings().peers = c.peers;
        EXPECT_EQ(remote.peerAllowed(QHostAddress(sender)), c.heard) << sender.toStdString() << " peers "
                                                                     << c.peers.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(IntakeSwitching, SettingsAsTheConfigurationReaderTakesThem)
{
    struct Case {
        // Each pair is written as a key and its value into the MixWOPTIONS section before the
        // settings are read.
        std::initializer_list<std::pair<const char*, const char*>> keys;
        std::function<void(const IntakeSettings&)> check;
    };
    const Case cases[] = {
        {{}, [](const IntakeSettings& s) {
             // With no keys stored, the reader fills in its defaults.
             EXPECT_EQ(s.udpPort[0], QStringLiteral("2237"));
             EXPECT_EQ(s.udpPort[3], QStringLiteral("2243"));
             EXPECT_EQ(s.n1mmPort, QStringLiteral("12060"));
             EXPECT_EQ(s.udpAddress, QStringLiteral("127.0.0.1"));
             EXPECT_FALSE(s.n1mmMode);   // "ADIF UDP"
         }},
        {{{"UDP_Port", "7825"}}, [](const IntakeSettings& s) { EXPECT_EQ(s.udpPort[0], QStringLiteral("2237")); }},
        {{{"MixW_ChkAddUser", "1"}, {"MixW_ChkAddRemarks", "1"}},
         [](const IntakeSettings& s) {
             // Both keys are set to "1", yet only the remarks option comes back true; the user
             // option stays false.
             EXPECT_TRUE(s.options.addInfoToRemarks);
             EXPECT_FALSE(s.options.addInfoToUser);
         }},
        {{{"MultiUDPEnable2", "-1"}, {"N1MM_ChkUDPN1MM", "true"}},
         [](const IntakeSettings& s) {
             // "-1" and "true" are both read as on; index 1, with no key of its own, stays off.
             EXPECT_TRUE(s.multiUdpEnable[2]);
             EXPECT_FALSE(s.multiUdpEnable[1]);
             EXPECT_TRUE(s.n1mmMode);
         }},
        {{{"UDP_AllowedSenders", "192.168.1.20, 10.0.0.5"}},
         [](const IntakeSettings& s) {
             // The comma-separated list is split, and the space after each comma is trimmed away.
             EXPECT_EQ(s.udpAllowedSenders, (QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.5")}));
         }},
    };
    for (const Case& c : cases) {
        // The store is cleared for each case so that keys from one case do not reach the next.
        settingsStore().reset();
        for (const auto& [k, v] : c.keys)
            SetINIValue(QString::fromLatin1(v), QString::fromLatin1(k), QStringLiteral("MixWOPTIONS"));
        IntakeSettings s;
        readIntakeSettings(s);
        c.check(s);
        // What is written reads back the same.
        writeIntakeSettings(s);
        IntakeSettings again;
        readIntakeSettings(again);
        EXPECT_EQ(again.udpPort, s.udpPort);
        EXPECT_EQ(again.options.addInfoToRemarks, s.options.addInfoToRemarks);
        EXPECT_EQ(again.n1mmMode, s.n1mmMode);
    }
}

// The settings an operator's file holds come back as they were after a run:
// the N1MM link's mode in its option form ("-1"), and a UDP port the operator
// chose kept even without its Enable key.
TEST(IntakeSettingsFile, AWholeRunWritesBackTheModeAndPortsAsStored)
{
    FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The lambda stores the keys before the program reads its configuration, just as a file the
    // operator already had would hold them.
    auto frame = startProgram([] {
        SetINIValue(QStringLiteral("-1"), QStringLiteral("N1MM_ChkUDPN1MM"), QStringLiteral("MixWOPTIONS"));
        SetINIValue(QStringLiteral("3000"), QStringLiteral("UDP_Port2"), QStringLiteral("MixWOPTIONS"));
    });
    EXPECT_TRUE(intakeSettings().n1mmMode) << "\"-1\" selects N1MM";
    closeFrame(*frame);
    // After the frame closes, the configuration file the run wrote is read back line by line.
    const QList<QByteArray> lines = run.folder.read(QStringLiteral("Quorvane.ini")).split('\n');
    // The lambda returns the trimmed text after "key=" on the first matching line, or "(missing)"
    // when no line has that key.
    const auto value = [&](const QByteArray& key) {
        for (const QByteArray& l : lines)
            if (l.startsWith(QByteArray(key + '=')))
                return l.mid(key.size() + 1).trimmed();
        return QByteArray("(missing)");
    };
    // The mode must be written back as "-1", the form it was stored in, and UDP_Port2 must keep
    // 3000 even though no UDP_Enable key was stored for it.
    EXPECT_EQ(value("N1MM_ChkUDPN1MM"), "-1");
    EXPECT_EQ(value("UDP_Port2"), "3000");
}

} // namespace qv::test
