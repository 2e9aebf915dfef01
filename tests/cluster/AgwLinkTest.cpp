// The AGW packet engine link: the frame layout, the four library calls over
// the engine's TCP interface against a scripted engine and against direwolf,
// and the cluster window's packet link cutting the node's data into lines.
#include "ScriptedEngine.h"

#include "cluster/link/AgwEngine.h"
#include "cluster/link/AgwFrame.h"
#include "cluster/link/PacketLink.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A port nothing listens on (taken and given back).
quint16 agwFreePort()
{
    // Port 0 makes the system pick a free port. It is given back when probe is destroyed on
    // return, so a connect to it is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The packet link of a test: what it handed on and what it told.
struct LinkWatch {
    PacketLink link;
    QStringList lines;
    QStringList unparsed;
    QStringList told;

    // The callbacks capture this, so a LinkWatch must not be copied or moved while its link can
    // still call them.
    explicit LinkWatch(const QString& address)
    {
        link.host = ClusterHost::Agw;
        link.agwAddress = address;
        link.lineReceived = [this](const QString& l) { lines << l; };
        link.unparsedText = [this](const QString& t) { unparsed << t; };
        link.tell = [this](const QString& t) { told << t; };
    }
};

// Fixed-width spot lines without a line end; the scripts and the expected data add the carriage
// return.
const char* const kSpot1 = "DX de DL1ABC:     14025.0  3B8CF        CQ up 2                        1234Z";
const char* const kSpot2 = "DX de G3XYZ:      21074.0  VP8NO        FT8                            1235Z";

} // namespace

TEST(AgwFrameLayout, EncodedFramesReadBackAndPartsWait)
{
    AgwFrame f;
    f.port = 0;
    f.kind = 'D';
    f.pid = 0xF0;
    f.callFrom = "G4ABC";
    f.callTo = "GB7DXC-1";
    f.data = "sh/dx 10\r";
    const QByteArray bytes = encodeAgwFrame(f);
    // The encoding is the fixed header followed by exactly the nine data bytes.
    ASSERT_EQ(bytes.size(), kAgwHeaderBytes + 9);
    // Offset 4 holds the kind, offset 8 the from-call padded with zeros to ten bytes, and offset
    // 28 the low byte of the data length.
    EXPECT_EQ(bytes.at(4), 'D');
    EXPECT_EQ(bytes.mid(8, 10), QByteArray("G4ABC\0\0\0\0\0", 10));
    EXPECT_EQ(quint8(bytes.at(28)), 9);

    struct Case {
        const char* what;
        QByteArray buffer;
        AgwTake::Result result;
        int left;
    };
    // In each case an incomplete frame leaves the buffer untouched, while a taken frame removes
    // exactly its own bytes and leaves any following bytes in place.
    const Case cases[] = {
        {"a header only in part", bytes.left(20), AgwTake::Incomplete, 20},
        {"the data only in part", bytes.left(40), AgwTake::Incomplete, 40},
        {"a whole frame", bytes, AgwTake::Frame, 0},
        {"a frame and the next one begun", bytes + bytes.left(5), AgwTake::Frame, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray buffer = c.buffer;
        // 500 is the largest data length accepted for this call; the frame's 9 bytes fit within
        // it.
        const AgwTake t = takeAgwFrame(buffer, 500);
        EXPECT_EQ(t.result, c.result);
        EXPECT_EQ(buffer.size(), c.left);
        if (t.result == AgwTake::Frame) {
            EXPECT_EQ(t.frame.kind, 'D');
            EXPECT_EQ(t.frame.callFrom, "G4ABC");
            EXPECT_EQ(t.frame.callTo, "GB7DXC-1");
            EXPECT_EQ(t.frame.data, "sh/dx 10\r");
        }
    }
    // A header declaring more than a frame may carry takes nothing.
    QByteArray big = bytes;
    // Bytes 28 to 30, low byte first, declare 0x0FFFFF data bytes, far more than kMaxFrameData.
    big[28] = char(0xFF);
    big[29] = char(0xFF);
    big[30] = char(0x0F);
    const AgwTake t = takeAgwFrame(big, AgwEngine::kMaxFrameData);
    EXPECT_EQ(t.result, AgwTake::Oversized);
    EXPECT_EQ(t.declared, 0x0FFFFFu);
    // An oversized frame is not removed from the buffer, and the length it declared is reported.
    EXPECT_EQ(big.size(), bytes.size());
}

TEST(AgwEngineAddress, TheSettingIsReadLeniently)
{
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        quint16 port;
    };
    const Case cases[] = {
        {"", true, "127.0.0.1", 8000},         {"127.0.0.1:8000", true, "127.0.0.1", 8000},
        {"8010", true, "127.0.0.1", 8010},     {" localhost : 8001 ", true, "localhost", 8001},
        {"127.0.0.1:", false, "", 0},          {"127.0.0.1:70000", false, "", 0},
        {"abc", false, "", 0},                 {":8000", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QString host;
        quint16 port = 0;
        EXPECT_EQ(parseAgwAddress(QString::fromLatin1(c.text), host, port), c.ok);
        if (c.ok) {
            EXPECT_EQ(host, QString::fromLatin1(c.host));
            EXPECT_EQ(port, c.port);
        }
    }
}

TEST(AgwEngineStart, RegistersTheCallOrSaysWhyNot)
{
    struct Case {
        const char* what;
        QStringList script;
        int result;
        const char* problem;
    };
    const Case cases[] = {
        {"an engine that takes the call", {"REGISTER ok", "WAIT 2000"}, 1, ""},
        {"an engine that refuses it", {"REGISTER refuse", "WAIT 2000"}, 0, "refused to register the callsign G4ABC"},
        {"an engine that does not answer", {"REGISTER silent", "WAIT 5000"}, 0, "did not answer the registration of G4ABC"},
        {"an engine that closes at once", {"CLOSE"}, 0, "closed the link before it answered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedEngine engine(c.script);
        ASSERT_GT(engine.port(), 0);
        AgwEngine agw;
        // The 1500 ms start wait is shorter than the 5000 ms the silent script holds the link, so
        // the silent case ends by timeout.
        agw.startWaitMs = 1500;
        agw.setAddress(engine.address());
        // The call is passed in lower case, and the engine must receive it upper-cased in the
        // registration.
        EXPECT_EQ(agw.AGWStartPoll(QStringLiteral("g4abc"), QStringLiteral("Quorvane"), 5, 8), c.result);
        EXPECT_TRUE(agw.problem().contains(QLatin1String(c.problem))) << agw.problem().toStdString();
        // The engine stays open only when registration succeeded.
        EXPECT_EQ(agw.isOpen(), c.result != 0);
        if (c.result) {
            EXPECT_TRUE(test::waitFor([&] { return engine.received().value(0).startsWith("X G4ABC"); }, 10000));
        }
    }
    // Nothing listening: told at once, no wait.
    AgwEngine agw;
    agw.setAddress(QStringLiteral("127.0.0.1:%1").arg(agwFreePort()));
    // A refused connection fails at once, and the problem text names the address tried.
    EXPECT_EQ(agw.AGWStartPoll(QStringLiteral("G4ABC"), QStringLiteral("Quorvane"), 5, 8), 0);
    EXPECT_TRUE(agw.problem().startsWith(QLatin1String("No AGW packet engine answers at 127.0.0.1:"))) << agw.problem().toStdString();
}

TEST(AgwPacketLink, WithoutAnOwnCallTheEngineGetsMycallAndTheAbsentEngineIsTold)
{
    test::ScriptedEngine engine({"WAIT 3000"});
    LinkWatch w(engine.address());
    // An empty own call is registered as MYCALL.
    w.link.AGW(QString());
    EXPECT_TRUE(w.link.polling());
    EXPECT_TRUE(test::waitFor([&] { return engine.received().value(0).startsWith("X MYCALL"); }, 10000));
    EXPECT_TRUE(w.told.isEmpty());

    LinkWatch absent(QStringLiteral("127.0.0.1:%1").arg(agwFreePort()));
    absent.link.AGW(QStringLiteral("G4ABC"));
    // With no engine listening, the link does not poll. It tells one message that puts the connect
    // failure before the address problem.
    EXPECT_FALSE(absent.link.polling());
    ASSERT_EQ(absent.told.size(), 1);
    EXPECT_TRUE(absent.told[0].startsWith("Cannot connect to AGWPE, is it running ?\rNo AGW packet engine answers"))
        << absent.told[0].toStdString();
}

TEST(AgwPacketLink, ConnectsToTheNodeAndCutsItsFramesIntoLines)
{
    // Line ends appear as backslash and r in the script text, the same way engine.received() shows
    // them.
    const QString longLines = QStringLiteral("%1\\r%2\\r").arg(kSpot1, kSpot2).repeated(4);
    test::ScriptedEngine engine({
        "EXPECT C",
        "CONNECTED",
        "EXPECT D C GB7DXC-1",
        // A line cut over two frames, frames cut over two chunks, several frames in one chunk.
        QStringLiteral("DATA %1\\rDX de G3XYZ:      7005.0  ").arg(kSpot1),
        "DATA ZL2AB        CW                             1236Z\\r",
        QStringLiteral("SPLIT 20 %1\\r").arg(kSpot2),
        "FRAMES 3 DX de K1AB:       14001.{n}  JA1A{n}        test                           1237Z\\r",
        "EMPTY",
        // A frame of more than 500 data bytes.
        QStringLiteral("DATA ") + longLines,
        "WAIT 30000",
    });
    LinkWatch w(engine.address());
    w.link.AGW(QStringLiteral("G4ABC"));
    // The link must be polling before a connect; if it is not, the messages told are printed.
    ASSERT_TRUE(w.link.polling()) << w.told.join('\n').toStdString();
    w.link.node = QStringLiteral("gb7dxc");
    w.link.clusterCall = QStringLiteral("gb7dxc-1");
    // The node and the cluster call are given in lower case. By the time connectButton returns,
    // the status, caption, connected call and site fields show them upper-cased.
    w.link.connectButton();
    EXPECT_EQ(w.link.statusText(), "Connected GB7DXC");
    EXPECT_EQ(w.link.buttonCaption(), "Disconnect");
    EXPECT_EQ(w.link.AgwConnectedCall, "GB7DXC");
    EXPECT_EQ(w.link.siteName, "GB7DXC ");
    EXPECT_EQ(w.link.linkKind, "AGW ");
    // 14 lines: three from the split data, three from FRAMES and eight from the long frame.
    ASSERT_TRUE(test::waitFor([&] { return w.lines.size() >= 14; }, 20000)) << w.lines.join('\n').toStdString();
    QStringList expected{QString::fromLatin1(kSpot1),
                         QStringLiteral("DX de G3XYZ:      7005.0  ZL2AB        CW                             1236Z"),
                         QString::fromLatin1(kSpot2)};
    for (int n = 0; n < 3; ++n)
        expected << QStringLiteral("DX de K1AB:       14001.%1  JA1A%1        test                           1237Z").arg(n);
    for (int n = 0; n < 4; ++n)
        expected << QString::fromLatin1(kSpot1) << QString::fromLatin1(kSpot2);
    EXPECT_EQ(w.lines, expected);
    EXPECT_TRUE(w.unparsed.isEmpty());
    EXPECT_TRUE(w.told.isEmpty());
    // The engine got the registration, the connect and the request for the cluster.
    const QStringList got = engine.received();
    ASSERT_GE(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith("X G4ABC")) << got[0].toStdString();
    EXPECT_TRUE(got[1].startsWith("C G4ABC GB7DXC 0")) << got[1].toStdString();
    // 11 is the length of C GB7DXC-1 plus its carriage return.
    EXPECT_EQ(got[2], "D G4ABC GB7DXC 11 C GB7DXC-1\\r");

    // A spot sent goes to the connected station as a data frame.
    EXPECT_TRUE(w.link.SendToAGW(QStringLiteral("dx 14025.0 3B8CF up 2\r")));
    // 22 is the length of the spot command including its carriage return.
    EXPECT_TRUE(test::waitFor([&] { return engine.received().contains("D G4ABC GB7DXC 22 dx 14025.0 3B8CF up 2\\r"); }, 10000))
        << engine.received().join('\n').toStdString();
}

TEST(AgwPacketLink, AnEngineClosingMidFrameLosesNoWholeLineAndIsTold)
{
    struct Case {
        const char* what;
        QString lastStep;
        QString told;
        const char* unparsed;
    };
    // A whole frame of kSpot2 is the header, the spot and one carriage return byte.
    const int whole = kAgwHeaderBytes + int(qstrlen(kSpot2)) + 1;
    // In the two cut cases the message counts the bytes that came against the whole frame, or
    // against the header when the header itself is cut. The last case closes the link after an
    // unfinished line.
    const Case cases[] = {
        {"cut inside the data", QStringLiteral("CUT 60 %1\\r").arg(kSpot2),
         QStringLiteral("in the middle of a frame (60 of %1 bytes came)").arg(whole), ""},
        {"cut inside the header", QStringLiteral("CUT 20 %1\\r").arg(kSpot2),
         QStringLiteral("in the middle of a frame (20 of 36 bytes came)"), ""},
        {"a frame too large", QStringLiteral("DECLARE 100000"),
         QStringLiteral("a frame of 100000 data bytes, more than 65536"), ""},
        {"closed after half a line", QStringLiteral("DATA DX de G3XYZ:  21074.0  VP8"), QStringLiteral("closed the link."),
         "DX de G3XYZ:  21074.0  VP8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedEngine engine({"EXPECT C", "CONNECTED", QStringLiteral("DATA %1\\r").arg(kSpot1), c.lastStep, "CLOSE"});
        LinkWatch w(engine.address());
        w.link.AGW(QStringLiteral("G4ABC"));
        ASSERT_TRUE(w.link.polling());
        w.link.node = QStringLiteral("GB7DXC");
        w.link.connectButton();
        ASSERT_TRUE(test::waitFor([&] { return !w.told.isEmpty(); }, 20000));
        // Only the complete first line is handed on. In the last case the unfinished line goes to
        // unparsedText instead.
        EXPECT_EQ(w.lines, QStringList{QString::fromLatin1(kSpot1)});
        EXPECT_TRUE(w.told.value(0).startsWith("The link to the AGW packet engine is lost.\r")) << w.told.value(0).toStdString();
        EXPECT_TRUE(w.told.value(0).contains(c.told)) << w.told.value(0).toStdString();
        // Each loss of the link is told exactly once.
        EXPECT_EQ(w.told.size(), 1);
        if (*c.unparsed) {
            EXPECT_TRUE(w.unparsed.value(0).startsWith(QLatin1String(c.unparsed))) << w.unparsed.join('\n').toStdString();
        }
        EXPECT_EQ(w.link.statusText(), "DISCONNECTED");
        EXPECT_EQ(w.link.buttonCaption(), "Connect");
        EXPECT_EQ(w.link.linkState, "Disconnected ");
        EXPECT_FALSE(w.link.polling());
    }
}

TEST(AgwPacketLink, AConnectWithNoAnswerEndsAfterItsWait)
{
    test::ScriptedEngine engine({"EXPECT C", "WAIT 30000"});
    LinkWatch w(engine.address());
    w.link.AGW(QStringLiteral("G4ABC"));
    ASSERT_TRUE(w.link.polling());
    // connectButton blocks for the 1500 ms wait. The elapsed time is therefore at least about
    // that, and well under the 30000 ms the engine stays silent.
    w.link.agwConnectWaitMs = 1500;
    w.link.node = QStringLiteral("GB7DXC");
    w.link.clusterCall = QStringLiteral("GB7DXC-1");
    QElapsedTimer t;
    t.start();
    w.link.connectButton();
    EXPECT_GE(t.elapsed(), 1400);
    EXPECT_LT(t.elapsed(), 15000);
    EXPECT_EQ(w.link.linkState, "Disconnected ");
    EXPECT_TRUE(w.link.AgwConnectedCall.isEmpty());
    EXPECT_EQ(w.link.statusText(), "DISCONNECTED");
}

TEST(AgwDirewolf, DirewolfTakesTheCallAndTriesTheConnect)
{
    const QString direwolf = QStandardPaths::findExecutable(QStringLiteral("direwolf"));
    if (direwolf.isEmpty())
        GTEST_SKIP() << "direwolf is not installed (scripts/packages/clublog.list)";
    QTemporaryDir dir;
    const quint16 agwPort = agwFreePort();
    QFile conf(dir.filePath("direwolf.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // Audio from a UDP port no one sends to, none out: the radio side is
    // silent, so a connect is tried once and given up quickly.
    conf.write(QStringLiteral("ADEVICE udp:%1 null\nCHANNEL 0\nMYCALL N0CALL\nMODEM 1200\nAGWPORT %2\nKISSPORT 0\n"
                              "FRACK 1\nRETRY 1\n")
                   .arg(agwFreePort())
                   .arg(agwPort)
                   .toLatin1());
    conf.close();
    QProcess dw;
    dw.setProcessChannelMode(QProcess::MergedChannels);
    dw.setWorkingDirectory(dir.path());
    dw.start(direwolf, {QStringLiteral("-c"), conf.fileName(), QStringLiteral("-t"), QStringLiteral("0")});
    ASSERT_TRUE(dw.waitForStarted(10000));
    QByteArray out;
    // The process output arrives in pieces, so it is gathered on every poll until the ready line
    // shows up.
    ASSERT_TRUE(test::waitFor([&] {
        out += dw.readAll();
        return out.contains("Ready to accept AGW client");
    }, 30000)) << out.toStdString();

    LinkWatch w(QStringLiteral("127.0.0.1:%1").arg(agwPort));
    w.link.AGW(QStringLiteral("G4ABC"));
    ASSERT_TRUE(w.link.polling()) << w.told.join('\n').toStdString();
    // A node alone: the connect is asked for and not waited on.
    w.link.node = QStringLiteral("GB7DXC");
    w.link.connectButton();
    EXPECT_TRUE(test::waitFor([&] {
        out += dw.readAll();
        return out.contains("Attempting connect to GB7DXC") && out.contains("G4ABC>GB7DXC");
    }, 30000)) << out.toStdString();
    // No station answers on the silent radio: direwolf gives up and says so.
    EXPECT_TRUE(test::waitFor([&] { return w.link.statusText() == QLatin1String("Disconnected"); }, 60000))
        << w.link.statusText().toStdString();
    // After direwolf gives up, linkState reads Disc. and the status reads Disconnected. This
    // differs from the DISCONNECTED shown when the engine link itself is lost.
    EXPECT_EQ(w.link.linkState, "Disc. ");
    EXPECT_EQ(w.link.buttonCaption(), "Connect");
    w.link.closeLink();
    // Terminate first, then kill if direwolf has not ended within ten seconds, so no direwolf
    // process outlives the test.
    dw.terminate();
    if (!dw.waitForFinished(10000)) {
        dw.kill();
        dw.waitForFinished(5000);
    }
}
