/*
 * These tests run a TelnetLink against a ScriptedNode on a local port. They cover log-on and the
 * single password answer, joining lines across chunks and line ends, reporting cut and overlong
 * lines, the failed-connection caption, keep-alive timing on the program clock, and the retro spot
 * command for each node type. LinkRun points a link's settings at the node and collects what the
 * link hands out through its two callbacks. Data arrives through the event loop, so each test
 * starts the link with connectToCluster and then polls with waitFor.
 */
#include "ScriptedNode.h"

#include "cluster/link/TelnetLink.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

using namespace qv;
using qv::test::ScriptedNode;
using qv::test::waitFor;

namespace {

// lines collects the lines passed to lineReceived. unparsed collects the texts passed to
// unparsedText, such as cut or overlong lines.
struct LinkRun {
    TelnetLink link;
    QStringList lines;
    QStringList unparsed;

    // By default there is no password and the default node type is used. Tests that give an empty
    // type get a link that sends no retro spot command.
    explicit LinkRun(const ScriptedNode& node, const QString& password = {}, const QString& type = "DXSpider")
    {
        link.settings.address = "127.0.0.1";
        link.settings.port = node.port();
        link.settings.site = "GB7TST";
        link.settings.logOnCallsign = "Q2OWN";
        link.settings.password = password;
        link.settings.clusterType = type;
        // This band setting is what makes "on 20m" appear in the first test's retro command.
        link.settings.retroSpotsBand = "20";
        // Both callbacks capture this, so they write into this object's lists. The object
        // therefore stays on the test's stack for as long as the link runs.
        link.lineReceived = [this](const QString& l) { lines << l; };
        link.unparsedText = [this](const QString& t) { unparsed << t; };
    }
};

} // namespace

// Expected order: the log-on callsign comes first, then the password once, then the retro spot
// command for the node type and band.
TEST(TelnetLink, LogsOnAnswersThePasswordOnceAndAsksForRecentSpots)
{
    ScriptedNode node({"EXPECT sh/fdx", "SEND Q1ABC de GB7TST: your Password: is safe?", "SEND done", "HOLD"},
                      "s3cret");
    ASSERT_GT(node.port(), 0);
    LinkRun run(node, "s3cret");
    run.link.connectToCluster();
    ASSERT_TRUE(waitFor([&] { return run.lines.contains("done"); }));
    const QStringList got = node.received();
    ASSERT_GE(got.size(), 3);
    EXPECT_EQ(got[0], "Q2OWN");
    // The node sends a second line holding "Password:" after log-on. The count of 1 shows that
    // such a line gets no answer.
    EXPECT_EQ(got.count("s3cret"), 1) << "a talk line holding Password: after log-on is not answered";
    EXPECT_TRUE(got.contains("sh/fdx/10 on 20m"));
    // A line whose end arrived in a later chunk is one line.
    run.link.sendLine("bye");
    // Sending "bye" must end the connection.
    EXPECT_TRUE(waitFor([&] { return !run.link.isConnected(); }));
}

// The split DX line must come out as one whole line. Among the empty lines from CR LF CR LF, none
// may be passed on. A doubled BEL is removed, while a single BEL stays in the text.
TEST(TelnetLink, LinesCutAcrossChunksAreJoinedAndBelPairsRemoved)
{
    ScriptedNode node({
        "SPLIT 30 DX de Q1ABC:     7005.0  Q9XYZ        QSL via bureau                 1234Z JO21",
        "RAW first\\r\\n\\r\\nsecond\\x07\\x07\\r\\nsingle\\x07\\r\\n",
        "SEND end",
        "HOLD",
    });
    LinkRun run(node, {}, {});
    run.link.connectToCluster();
    ASSERT_TRUE(waitFor([&] { return run.lines.contains("end"); }));
    EXPECT_TRUE(run.lines.contains("DX de Q1ABC:     7005.0  Q9XYZ        QSL via bureau                 1234Z JO21"));
    EXPECT_TRUE(run.lines.contains("first"));
    EXPECT_TRUE(run.lines.contains("second"));
    EXPECT_TRUE(run.lines.contains(QStringLiteral("single\a")));
    EXPECT_FALSE(run.lines.contains(QString())) << "empty pieces are skipped";
    EXPECT_FALSE(node.received().join("|").contains("sh/")) << "no node software: no retro command";
}

// When the node closes in the middle of a DX line, that partial line must never reach
// lineReceived. It goes to unparsedText exactly once, followed by a note that it was cut off.
TEST(TelnetLink, NodeClosingMidLineShowsTheTailOnceAndParsesNothing)
{
    ScriptedNode node({"SEND one", "RAW DX de Q1ABC: 7005.0 Q9", "CLOSE"});
    LinkRun run(node, {}, {});
    bool down = false;
    QObject::connect(&run.link, &TelnetLink::disconnected, [&] { down = true; });
    run.link.connectToCluster();
    ASSERT_TRUE(waitFor([&] { return down; }));
    EXPECT_TRUE(run.lines.contains("one"));
    for (const QString& l : run.lines)
        EXPECT_FALSE(l.contains("Q9")) << "a cut line is never a cluster line: " << l.toStdString();
    ASSERT_EQ(run.unparsed.size(), 1) << "shown once, for the operator";
    EXPECT_TRUE(run.unparsed[0].startsWith("DX de Q1ABC: 7005.0 Q9 [cut off when the node closed"));
    // The state text for a closed link ends with a space.
    EXPECT_EQ(run.link.linkState(), "Disconnected ");
}

// A bare LF ends a line just as CR LF does, and the empty line between "three" and "four" is
// dropped.
TEST(TelnetLink, LineEndsWithAndWithoutCarriageReturn)
{
    ScriptedNode node({"RAW one\\ntwo\\r\\nthree\\n\\nfour\\r\\n", "SEND end", "HOLD"});
    LinkRun run(node, {}, {});
    run.link.connectToCluster();
    ASSERT_TRUE(waitFor([&] { return run.lines.contains("end"); }));
    // The node's greeting and prompt may come first, so the comparison starts at "one".
    const qsizetype at = run.lines.indexOf("one");
    ASSERT_GE(at, 0) << run.lines.join("|").toStdString();
    EXPECT_EQ(run.lines.mid(at), QStringList({"one", "two", "three", "four", "end"})) << "a bare LF ends a line too";
    EXPECT_TRUE(run.unparsed.isEmpty());
}

// There are three CR LF lines and one LF line that are too long, plus one megabyte without any
// line end. That last one takes in the following "after" line. The fifth report therefore counts
// 1048576 + 5 = 1048581 characters.
TEST(TelnetLink, OverlongLinesAreShownCutAndNeverParsed)
{
    // Megabyte lines with CR LF, with a bare LF and without any line end
    // before the node's next good line.
    ScriptedNode node({"LONG 3 1048576 crlf", "LONG 1 300000 lf", "LONG 1 1048576 none", "SEND after", "SEND end",
                       "HOLD"});
    LinkRun run(node, {}, {});
    run.link.connectToCluster();
    // The wait is 20 s, because several megabytes must pass through the link.
    ASSERT_TRUE(waitFor([&] { return run.lines.contains("end"); }, 20000));
    EXPECT_FALSE(run.lines.contains("after")) << "the end of the megabyte without a line end";
    for (const QString& l : run.lines)
        EXPECT_LE(l.size(), TelnetLink::kMaxLineBytes) << "no overlong line is handed to the parsers";
    EXPECT_FALSE(run.lines.join("|").contains("Q9LONG"));
    // Each of the five overlong lines is reported once, cut to under kMaxLineBytes + 100, with its
    // full length named in the text.
    ASSERT_EQ(run.unparsed.size(), 5) << run.unparsed.join("\n").left(300).toStdString();
    const char* sizes[] = {"1048576", "1048576", "1048576", "300000", "1048581"};
    for (int n = 0; n < 5; ++n) {
        EXPECT_TRUE(run.unparsed[n].startsWith("DX de Q1ABC:     14025.0  Q9LONG")) << n;
        EXPECT_LT(run.unparsed[n].size(), TelnetLink::kMaxLineBytes + 100) << n;
        EXPECT_TRUE(run.unparsed[n].contains(QStringLiteral("a line of %1 characters").arg(sizes[n]))) << n << " "
            << run.unparsed[n].right(80).toStdString();
    }
}

TEST(TelnetLink, RefusedConnectionIsReported)
{
    TelnetLink link;
    link.settings.address = "127.0.0.1";
    // Connecting to port 1 on this host fails, and the link must report that through
    // stateTextChanged.
    link.settings.port = 1;   // nothing listens there
    link.settings.site = "NOWHERE";
    link.settings.logOnCallsign = "Q2OWN";
    QString caption;
    QObject::connect(&link, &TelnetLink::stateTextChanged,
                     [&](const QString& c, const QString&, bool) { caption = c; });
    link.connectToCluster();
    ASSERT_TRUE(waitFor([&] { return caption.contains("failed"); }));
    // The caption joins the log-on callsign and the site into one fixed sentence.
    EXPECT_EQ(caption, "Q2OWN QVNet: Connection failed with NOWHERE Internet DXCluster");
    EXPECT_FALSE(link.isConnected());
}

// Clock::setSource makes the program clock return the local now, so the test can move time forward
// by changing now and calling keepAliveTick. It does not wait in real time.
TEST(TelnetLink, KeepAliveFollowsIdleMinutesOnTheProgramClock)
{
    ScriptedNode node({"HOLD"});
    LinkRun run(node, {}, {});
    QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
    Clock::setSource([&] { return now; });
    run.link.settings.keepAlivePeriod = "1";
    run.link.connectToCluster();
    // These two lines are the node's greeting and prompt, which confirm that the link is up before
    // time is moved.
    ASSERT_TRUE(waitFor([&] { return run.lines.size() >= 2; }));   // greeting and prompt
    const int before = node.received().size();
    now = now.addSecs(2 * 60);
    run.link.keepAliveTick();
    // With a period of 1, two idle minutes send nothing. At the third minute the idle count resets
    // to 0 and an empty line goes to the node.
    EXPECT_EQ(run.link.idleMinutes(), 2) << "period 1 still waits for the third minute";
    now = now.addSecs(60);
    run.link.keepAliveTick();
    EXPECT_EQ(run.link.idleMinutes(), 0);
    EXPECT_TRUE(waitFor([&] { return node.received().size() > before; }));
    EXPECT_EQ(node.received().last(), "") << "a bare line end";
    // This clears the clock source set above. The lambda holds a reference to now, which goes out
    // of scope when the test returns.
    Clock::setSource({});
}

// getLastSpots takes the count, the band and the node type name. The spaced lower-case spelling of
// the default type gives the same "on <band>m" form. Two other types put the bare band after the
// count. With no band, or no type, only the count is used.
TEST(TelnetLink, RetroSpotCommandPerNodeSoftware)
{
    const struct {
        const char* count;
        const char* band;
        const char* type;
        const char* command;
    } cases[] = {
        {"5", "40", "dx spider", "sh/fdx/5 on 40m"}, {"5", "", "DXSpider", "sh/fdx/5"},
        {"", "20", "Other", "sh/dx 20"},             {"10", "20", "AR-Cluster", "sh/fdx/10 20"},
        {"10", "20", "CC Cluster", "sh/fdx/10 20"},  {"10", "", "", "sh/fdx/10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getLastSpots(c.count, c.band, c.type), QString::fromLatin1(c.command)) << c.type;
}
