// The other packet hosts of cluster-1: Winpack and DX-Telnet, reached by DDE,
// which finds no partner on this system; the DX-Telnet topic from window
// titles; Winpack's status line; the host programs started without a shell.
#include "cluster/link/HostProgram.h"
#include "cluster/link/PacketLink.h"
#include "cluster/link/SpotSending.h"
#include "platform/peers/PacketDdeConversation.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

// The first title containing "DX-Telnet" in any case decides the topic, which is the text between
// its brackets. If that title has no brackets, or they are reversed or empty, the topic is empty
// and later titles are not tried.
TEST(PacketHostsTopic, DxTelnetTopicComesFromTheFirstTitleNamingIt)
{
    struct Case {
        QStringList titles;
        const char* topic;
    };
    const Case cases[] = {
        {{}, ""},
        {{"Quorvane", "Editor"}, ""},
        {{"Quorvane", "DX-Telnet v3 [GB7DXC]", "dx-telnet [OTHER]"}, "GB7DXC"},
        {{"dx-TELNET [lower]"}, "lower"},
        {{"DX-Telnet no brackets", "DX-Telnet [late]"}, ""},
        {{"DX-Telnet ]backwards["}, ""},
        {{"", "DX-Telnet []"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.join(" | ").toStdString());
        EXPECT_EQ(GetDXTelnetTopic(c.titles), QString::fromLatin1(c.topic));
    }
}

// "Connected" counts only where the first row puts it, right after "Port 1 (2m)   : " at index 16.
// Without the space it starts one column early, and at the very start of the line it is not read
// as connected.
TEST(PacketHostsTopic, WinpackStatusReadsConnectedOnlyInItsColumns)
{
    struct Case {
        const char* status;
        bool connected;
    };
    const Case cases[] = {
        {"Port 1 (2m)   : Connected to GB7DXC", true},
        {"Port 1 (2m)   :Connected to GB7DXC", false},
        {" Connected to GB7DXC (at the start)", false},
        {"Port 1 (2m)   : Disconnected", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(winpackStatusConnected(QString::fromLatin1(c.status)), c.connected);
    }
}

// No DDE partner exists on this system, so every step below runs against a Winpack that is absent.
// The trailing and leading spaces are part of the expected strings.
TEST(PacketHostsDde, WinpackNotRunningLeavesTheLinkDisconnectedAndSaysSo)
{
    PacketLink link;
    link.host = ClusterHost::Winpack;
    link.node = QStringLiteral("GB7DXC");
    link.Winpack();
    EXPECT_EQ(link.linkKind, "Winpack ");
    EXPECT_EQ(link.linkState, "Disconnected ");
    EXPECT_EQ(link.siteName, "DDE link to Winpack");
    // "Connect": the command finds no Winpack; the button stays "Connect".
    link.connectButton();
    EXPECT_EQ(link.buttonCaption(), "Connect");
    EXPECT_EQ(link.linkState, "Disconnected ");
    EXPECT_TRUE(link.siteName.endsWith(" No Link ")) << link.siteName.toStdString();
    link.connectButton();
    // A second press does not add " No Link " again.
    EXPECT_EQ(link.siteName.count("No Link"), 1);

    // DX-Telnet is only named.
    PacketLink telnet;
    telnet.host = ClusterHost::DxTelnet;
    telnet.DXTELNET();
    EXPECT_EQ(telnet.linkKind, " DXTelNet ");
    telnet.node = QStringLiteral("GB7DXC");
    telnet.connectButton();
    EXPECT_EQ(telnet.buttonCaption(), "Connect");

    // Every packet program reports itself not running.
    const auto dde = PacketDdeConversation::create();
    const auto e = dde->poke(QStringLiteral("DXtelnet|"), QStringLiteral("textin"), QStringLiteral("+++dx 14025.0 3B8CF\r\n"));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->description, "DXtelnet is not running");
    EXPECT_TRUE(dde->otherWindowTitles().isEmpty());
}

namespace {

// A Winpack stand-in: the links succeed, the commands are recorded, and the
// status item answers "Connected" to a connect.
class StandInWinpack : public PacketDdeConversation {
public:
    // A function-local static keeps the recorded commands across every instance the factory makes;
    // the test clears it before use.
    static QStringList& executed()
    {
        static QStringList e;
        return e;
    }
    std::optional<Error> link(const QString&, const QString&) override { return std::nullopt; }
    void unlinkAll() override {}
    std::optional<Error> execute(const QString& topic, const QString& command) override
    {
        executed() << topic + QLatin1Char(' ') + command;
        // Only the connect command triggers a reply. The queued invocation delivers the status and
        // then a spot line through the event loop, after execute has returned, the way a real DDE
        // update would arrive.
        if (command.startsWith(QLatin1String("C GB7DXC\r")))
            QMetaObject::invokeMethod(this, [this] {
                Q_EMIT changed(QStringLiteral("labDDEStatus"), QStringLiteral("Port 1 (2m)   : Connected to GB7DXC"));
                Q_EMIT changed(QStringLiteral("labDDE2"), QStringLiteral("DX de K1AB:  14001.0  ZL2AB  CW  1236Z"));
            }, Qt::QueuedConnection);
        return std::nullopt;
    }
    std::optional<Error> poke(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QStringList otherWindowTitles() const override { return {}; }
};

} // namespace

TEST(PacketHostsDde, AWinpackThatAnswersIsConnectedThroughToTheCluster)
{
    PacketDdeConversation::installFactory([] { return std::make_unique<StandInWinpack>(); });
    StandInWinpack::executed().clear();
    {
        PacketLink link;
        QStringList lines;
        link.lineReceived = [&](const QString& l) { lines << l; };
        link.host = ClusterHost::Winpack;
        // The node and cluster call are given in lower case; the commands show them upper case,
        // the node connect first and then the cluster call.
        link.node = QStringLiteral("gb7dxc");
        link.clusterCall = QStringLiteral("gb7dxc-1");
        link.Winpack();
        EXPECT_TRUE(link.siteName.isEmpty());
        link.connectButton();
        EXPECT_EQ(link.buttonCaption(), "Disconnect");
        EXPECT_EQ(link.linkState, "Connected ");
        EXPECT_EQ(StandInWinpack::executed(),
                  (QStringList{"Packet|WinpDDE C GB7DXC\r", "Packet|WinpDDE C GB7DXC-1\r"}));
        // The labDDE2 update reaches lineReceived, while the labDDEStatus update only turns the
        // link to Connected.
        EXPECT_EQ(lines, QStringList{"DX de K1AB:  14001.0  ZL2AB  CW  1236Z"});
        // The window closes while connected: the bye goes to Winpack.
        link.closeLink();
        EXPECT_EQ(StandInWinpack::executed().last(), "Packet|WinpDDE B\r");
    }
    PacketDdeConversation::installFactory({});
}

TEST(PacketHostsPrograms, AProgramStartsWithItsArgumentsAndNoShell)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("args.txt"));
    QFile script(dir.filePath(QStringLiteral("engine.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script writes each argument it receives on its own line into args.txt beside itself, so
    // the file shows exactly how the arguments were split.
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QObject owner;
    QString why;
    // Quotes group, and shell characters reach the program as they are.
    QProcess* p = startHostProgram(dir.path(), QStringLiteral("engine.sh"),
                                   QStringLiteral("-c \"my conf.conf\" ;touch pwned $(id) `id`"), &owner, &why);
    ASSERT_NE(p, nullptr) << why.toStdString();
    ASSERT_TRUE(p->waitForFinished(30000));
    QFile out(marker);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(out.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"-c", "my conf.conf", ";touch", "pwned", "$(id)", "`id`"}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pwned"))));

    struct Case {
        const char* what;
        QString folder;
        QString file;
        const char* why;
    };
    // Each failure returns nullptr and sets a reason. An empty folder makes the program be looked
    // for on the search path, and a file that exists without execute permission counts as unable
    // to run.
    const Case cases[] = {
        {"no file", dir.path(), QString(), "No program file is set."},
        {"a file not there", dir.path(), QStringLiteral("agwpe.exe"), "is not found or cannot be run"},
        {"not on the search path", QString(), QStringLiteral("no-such-engine-q"), "The program no-such-engine-q is not found"},
        {"not executable", dir.path(), QStringLiteral("args.txt"), "is not found or cannot be run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        EXPECT_EQ(startHostProgram(c.folder, c.file, QString(), &owner, &reason), nullptr);
        EXPECT_TRUE(reason.contains(QLatin1String(c.why))) << reason.toStdString();
    }
}
