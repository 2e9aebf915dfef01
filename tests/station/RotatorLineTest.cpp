// The rotator link on a pty with a scripted controller of each type: what
// goes on the line, what the window would show, and the failures an operator
// meets (no device, a busy one, a pulled line, floods). Hamlib's own clients
// prove that the script speaks the controllers' protocol.
#include "../rig/PtyPair.h"
#include "RotatorScript.h"

#include "settings/SettingsStore.h"
#include "station/rotator/RotatorLink.h"
#include "station/rotator/RotatorState.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;
using namespace qv::rotator;
using qv::test::RotatorScript;

namespace {

// Spins this thread's event loop through QTest::qWaitFor until done returns true or ms pass, and
// returns whether done came true. The pty scripts and the link both run on this thread, so a plain
// sleep would starve them.
bool waitUntil(const std::function<bool()>& done, int ms = 8000)
{
    return QTest::qWaitFor(done, ms);
}

// rotctl as the client of the scripted controller: its answer to "p".
QString hamlibPosition(int model, const QString& device)
{
    // rotctl is started with the hamlib model number, the device path and the single command "p",
    // which asks for the position; its answer is read back from standard output.
    QProcess rotctl;
    rotctl.start(QStringLiteral("rotctl"), {QStringLiteral("-m"), QString::number(model), QStringLiteral("-r"), device,
                                            QStringLiteral("p")});
    // A rotctl that cannot start yields a string that starts with no digits, so the caller's
    // startsWith check fails instead of the test hanging.
    if (!rotctl.waitForStarted(5000))
        return QStringLiteral("no rotctl");
    // The script answers from this thread's event loop.
    waitUntil([&] { return rotctl.state() == QProcess::NotRunning; }, 15000);
    // Only the first line is kept, trimmed; with no output, split gives one empty string and the
    // result is empty.
    return QString::fromLatin1(rotctl.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
}

// Clears the script's record first, so heard() returns only the bytes rotctl sent for "P 123 0".
// The waitForStarted result is ignored: if rotctl never starts, its state is already NotRunning
// and heard() comes back empty.
QByteArray hamlibTurn(int model, const QString& device, RotatorScript& script)
{
    script.clear();
    QProcess rotctl;
    rotctl.start(QStringLiteral("rotctl"), {QStringLiteral("-m"), QString::number(model), QStringLiteral("-r"), device,
                                            QStringLiteral("P"), QStringLiteral("123"), QStringLiteral("0")});
    rotctl.waitForStarted(5000);
    waitUntil([&] { return rotctl.state() == QProcess::NotRunning; }, 15000);
    return script.heard();
}

// Each test gets a fresh pty pair. SetUp maps COM5 in the settings to the rig end, so
// SetComport(5) opens the pty. It also resets the shared rotatorState, so picture and polling
// flags from one test do not carry into the next.
class RotatorLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(line.ok()) << "socat could not make a pty pair";
        SetINIValue(line.rigEnd(), QStringLiteral("COM5"), QStringLiteral("COMPORTS"));
        rotatorState() = RotatorState();
    }
    // Type and a 300 ms polling period are set before the port is chosen. The helper waits for
    // either an open or a failed port, so a failure shows the link's caption rather than a bare
    // timeout. Its ASSERTs return only from the helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void open(RotatorLink& link, const char* type)
    {
        link.setType(QString::fromLatin1(type));
        link.setPollingPeriod(300);
        link.SetComport(5);
        ASSERT_TRUE(waitUntil([&] { return link.portOpen() || link.portFailed(); })) << type;
        ASSERT_TRUE(link.portOpen()) << link.caption().toStdString();
    }
    PtyPair line;
};

// Models 601 and 603 must read 123 from the GS-232A and GS-232B scripts. Models 403 and 401 turn
// to 123, and the link's DCU-1 and Rotor-EZ types must send the same bytes.
TEST_F(RotatorLine, HamlibReadsTheScriptedControllersAndTurnsDcuAsWeDo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rotctl")).isEmpty())
        GTEST_SKIP() << "hamlib's rotctl is not installed";
    {
        RotatorScript a(line.radioEnd(), RotatorScript::Type::Gs232A, 123);
        ASSERT_TRUE(a.opened());
        // On failure the script's hex dump shows what rotctl actually sent.
        EXPECT_TRUE(hamlibPosition(601, line.rigEnd()).startsWith(QLatin1String("123"))) << a.hex().toStdString();
    }
    {
        RotatorScript b(line.radioEnd(), RotatorScript::Type::Gs232B, 123);
        EXPECT_TRUE(hamlibPosition(603, line.rigEnd()).startsWith(QLatin1String("123"))) << b.hex().toStdString();
    }
    for (int model : {403, 401}) {
        // Both the Dcu and RotorEz scripts start at 0, and both are expected to hear
        // "AP1123;AM1;".
        RotatorScript d(line.radioEnd(), model == 403 ? RotatorScript::Type::Dcu : RotatorScript::Type::RotorEz, 0);
        const QByteArray theirs = hamlibTurn(model, line.rigEnd(), d);
        EXPECT_EQ(theirs, QByteArray("AP1123;AM1;")) << model;
        // Ours, on the same line, sends the same bytes.
        d.clear();
        RotatorLink link;
        ASSERT_NO_FATAL_FAILURE(open(link, model == 403 ? "Hygain DCU-1" : "Idiom Rotor-EZ"));
        link.sendposition(QStringLiteral("123"));
        // "AM1;" ends the turn command, so once it is heard, the whole turn is in the script's
        // record.
        ASSERT_TRUE(waitUntil([&] { return d.heardText("AM1;"); })) << d.hex().toStdString();
        QByteArray ours = d.heard();
        // The link also sends "AI1;", which rotctl's turn does not. Every copy is removed, so only
        // the turn commands are compared.
        ours.replace("AI1;", "");
        EXPECT_EQ(ours, theirs) << model;
        link.close();
    }
}

// read means the link parses this type's replies and must show the script's 110. polled means it
// polls, so the turning indicator and the final 123 are checked too. ProSisTel is read but not
// polled, and M2 is neither.
TEST_F(RotatorLine, EachTypeTurnsItsControllerAndShowsWhereItStands)
{
    const struct {
        const char* type;
        RotatorScript::Type script;
        bool read;        // the link reads this type's replies
        // Both the expected value of link.polling() and the gate for the turning and arrival
        // checks.
        bool polled;
    } cases[] = {
        {"GS-232A", RotatorScript::Type::Gs232A, true, true},
        {"GS-232B", RotatorScript::Type::Gs232B, true, true},
        {"Hygain DCU-1", RotatorScript::Type::Dcu, true, true},
        {"Idiom Rotor-EZ", RotatorScript::Type::RotorEz, true, true},
        {"ProSisTel", RotatorScript::Type::ProSisTel, true, false},
        {"M2", RotatorScript::Type::M2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Every script starts at 110 degrees.
        RotatorScript script(line.radioEnd(), c.script, 110);
        ASSERT_TRUE(script.opened());
        RotatorLink link;
        ASSERT_NO_FATAL_FAILURE(open(link, c.type));
        if (c.read) {
            ASSERT_TRUE(waitUntil([&] { return link.position() == QLatin1String("110"); }))
                << link.position().toStdString() << " heard " << script.hex().toStdString();
        }
        EXPECT_EQ(link.polling(), c.polled);
        link.sendposition(QStringLiteral("123"));
        // 13 degrees at 6 a second.
        ASSERT_TRUE(waitUntil([&] { return std::lround(script.target()) == 123; })) << script.hex().toStdString();
        if (c.polled) {
            EXPECT_TRUE(waitUntil([&] { return link.indicator() == RotatorLink::Indicator::Turning; }));
            EXPECT_EQ(rotatorState().picture, kPictureTurning);
            // At 6 degrees a second the 13-degree turn takes about 2.2 s, plus a poll period
            // before it shows, hence the longer 10 s wait.
            ASSERT_TRUE(waitUntil([&] { return link.position() == QLatin1String("123"); }, 10000))
                << link.position().toStdString();
            EXPECT_TRUE(rotatorState().RotatorWindowPolling);
        }
        // A second turn, to 300, is cut short by a stop, and the script must count exactly one
        // stop.
        link.sendposition(QStringLiteral("300"));
        ASSERT_TRUE(waitUntil([&] { return script.turning(); }));
        link.sendstop();
        ASSERT_TRUE(waitUntil([&] { return script.stops() == 1; })) << script.hex().toStdString();
        link.close();
    }
}

// A turn asked before the port opens is held: only the latest target is sent once the port opens,
// a stop cancels it, and a failed open drops it.
TEST_F(RotatorLine, ATurnAskedWhileThePortOpensLeavesOnceItIsOpen)
{
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 10);
    ASSERT_TRUE(script.opened());
    {
        // The window asks for the turn the moment it loads, before the line is up.
        RotatorLink link;
        link.setType(QStringLiteral("GS-232A"));
        link.SetComport(5);
        link.sendposition(QStringLiteral("045"));
        link.sendposition(QStringLiteral("090"));
        ASSERT_TRUE(waitUntil([&] { return script.heardText("M090\r"); })) << script.hex().toStdString();
        EXPECT_FALSE(script.heardText("M045")) << "only the last target leaves";
        link.close();
    }
    {
        // A stop before the line is up takes the turn back.
        script.clear();
        RotatorLink link;
        link.setType(QStringLiteral("GS-232A"));
        link.SetComport(5);
        link.sendposition(QStringLiteral("200"));
        link.sendstop();
        ASSERT_TRUE(waitUntil([&] { return link.portOpen(); }));
        // A poll ("C\r") proves the line is live before the test checks that no "M" turn command
        // was sent.
        ASSERT_TRUE(waitUntil([&] { return script.heardText("C\r"); }, 5000)) << "polled";
        EXPECT_FALSE(script.heardText("M")) << script.hex().toStdString();
        link.close();
    }
    {
        // A port that cannot open drops it and says why.
        RotatorLink link;
        link.setType(QStringLiteral("GS-232A"));
        // COM6 points at a path that cannot exist, so the open fails. It is then remapped to the
        // pty and retried on the same link.
        SetINIValue(QStringLiteral("/nonexistent/tty"), QStringLiteral("COM6"), QStringLiteral("COMPORTS"));
        link.SetComport(6);
        link.sendposition(QStringLiteral("120"));
        ASSERT_TRUE(waitUntil([&] { return link.portFailed(); }));
        EXPECT_TRUE(link.caption().startsWith(QLatin1String("Rotor - Error 8002 on Com Port: 6 ("))) << link.caption().toStdString();
        SetINIValue(line.rigEnd(), QStringLiteral("COM6"), QStringLiteral("COMPORTS"));
        script.clear();
        link.SetComport(6);
        ASSERT_TRUE(waitUntil([&] { return link.portOpen(); }));
        ASSERT_TRUE(waitUntil([&] { return script.heardText("C\r"); }, 5000));
        EXPECT_FALSE(script.heardText("M120")) << "the turn asked before the failure stays dropped";
        link.close();
    }
}

// Ports 0 and 35 get no mapping from these tests, so each open fails. The caption must name the
// port number.
TEST_F(RotatorLine, PortsThatCannotOpenAreNamedInTheCaption)
{
    const struct {
        int port;
        const char* caption;
    } cases[] = {
        {0, "Rotor - Error 8002 on Com Port: 0 ("},
        {35, "Rotor - Error 8002 on Com Port: 35 ("},
    };
    for (const auto& c : cases) {
        RotatorLink link;
        link.setType(QStringLiteral("GS-232A"));
        link.SetComport(c.port);
        ASSERT_TRUE(waitUntil([&] { return link.portFailed(); })) << c.port;
        EXPECT_TRUE(link.caption().startsWith(QString::fromLatin1(c.caption))) << link.caption().toStdString();
        // A failed port leaves the NoPort indicator and no polling.
        EXPECT_EQ(link.indicator(), RotatorLink::Indicator::NoPort);
        EXPECT_FALSE(link.polling());
        // Turning and stopping send nothing and do not crash.
        link.sendposition(QStringLiteral("090"));
        link.sendstop();
    }
}

// Closing the pty pair while the link is open must fail the link with caption error 8020 and stop
// polling. The script's 45 is shown as "045", three digits.
TEST_F(RotatorLine, APulledLineFailsTheLinkAndSaysSo)
{
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232A, 45);
    RotatorLink link;
    ASSERT_NO_FATAL_FAILURE(open(link, "GS-232A"));
    ASSERT_TRUE(waitUntil([&] { return link.position() == QLatin1String("045"); }));
    line.close();
    ASSERT_TRUE(waitUntil([&] { return link.portFailed(); }));
    EXPECT_EQ(link.caption(), QStringLiteral("Port connection error 8020"));
    EXPECT_FALSE(link.polling());
    // What was shown stays.
    EXPECT_EQ(link.position(), QStringLiteral("045"));
}

// A 4 KB run with no CR, then replies with no number or with junk, must leave 200 shown. "AZ=201"
// then shows 201, which proves the parser recovered.
TEST_F(RotatorLine, FloodsAndBadRepliesNeverFreezeOrCorruptTheDisplay)
{
    RotatorScript script(line.radioEnd(), RotatorScript::Type::Gs232B, 200);
    RotatorLink link;
    ASSERT_NO_FATAL_FAILURE(open(link, "GS-232B"));
    ASSERT_TRUE(waitUntil([&] { return link.position() == QLatin1String("200"); }));
    // 4 KB without CR, then echoes of noise and half replies.
    script.send(QByteArray(4096, 'Z'));
    script.send("\rAZ=\rabc;\r+0\r");
    script.send("AZ=201\r");
    ASSERT_TRUE(waitUntil([&] { return link.position() == QLatin1String("201"); }));
    EXPECT_FALSE(link.portFailed());

    // A ProSisTel line with a position but no busy field fails the link.
    script.setType(RotatorScript::Type::ProSisTel);
    link.setType(QStringLiteral("ProSisTel"));
    script.send("\x02" "A,?,170\r");
    ASSERT_TRUE(waitUntil([&] { return link.portFailed(); }));
    EXPECT_EQ(link.caption(), QStringLiteral("Port connection error 9"));
    EXPECT_EQ(link.position(), QStringLiteral("170"));
}

} // namespace
