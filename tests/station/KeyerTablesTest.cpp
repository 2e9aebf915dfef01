// The keyer's tables as cases: command bytes and the values a change may send,
// the mode register, pins, what a received chunk means, the pacing, the
// macros and the feed from the send box.
#include "station/winkey/KeyerFeed.h"
#include "station/winkey/KeyerMacros.h"
#include "station/winkey/KeyerSettings.h"
#include "station/winkey/WinkeyCommands.h"

#include <gtest/gtest.h>

using namespace qv::winkey;

namespace {

// Prints the optional bytes as upper-case hex pairs split by spaces, or "none" when there are
// none, so each case compares as one string; the bytes 0x02 0x05 print as "02 05".
QString hex(const std::optional<QByteArray>& b) { return b ? QString::fromLatin1(b->toHex(' ').toUpper()) : QStringLiteral("none"); }

TEST(WinkeyCommands, AChangeSendsOnlyValuesInItsRange)
{
    // Each case pairs a setting and a value with the bytes changeBytes should give; "none" means
    // the value is out of range and nothing is sent.
    const struct {
        Setting s;
        int value;
        const char* bytes;
    } cases[] = {
        {Setting::Speed, 4, "none"},       {Setting::Speed, 5, "02 05"},       {Setting::Weight, 95, "none"},
        {Setting::Weight, 90, "03 5A"},    {Setting::Weight, 9, "none"},       {Setting::DitDahRatio, 32, "17 20"},
        {Setting::DitDahRatio, 31, "none"}, {Setting::DitDahRatio, 66, "17 42"}, {Setting::Switchpoint, 50, "12 32"},
        {Setting::Farnsworth, 9, "none"},  {Setting::Farnsworth, 99, "0D 63"},  {Setting::Sidetone, 5, "01 05"},
        {Setting::Mode, 0xC7, "0E C7"},    {Setting::Speed, 300, "none"},
    };
    // On a failure the message names the setting's number and the value.
    for (const auto& c : cases)
        EXPECT_EQ(hex(changeBytes(c.s, c.value)), QString::fromLatin1(c.bytes)) << int(c.s) << " " << c.value;
    // The activation sends what the boxes hold, in range or not, while it fits a byte.
    EXPECT_EQ(hex(commandBytes(Setting::Weight, 95)), QStringLiteral("03 5F"));
    // 256 does not fit in a byte, so even commandBytes gives nothing; 95, which changeBytes
    // refuses for Weight, is still sent here as 5F.
    EXPECT_EQ(hex(commandBytes(Setting::Weight, 256)), QStringLiteral("none"));
}

TEST(WinkeyCommands, ModeRegisterAndPins)
{
    ModeBoxes b;
    // With the defaults the mode byte is 84.
    EXPECT_EQ(setModeByte(b), 4 + 16 + 64);   // echo, Iambic A, paddle echo
    b.contestSpacing = true;
    b.autoSpace = true;
    b.paddlesReverse = true;
    b.keyer = ModeBoxes::Keyer::Bug;
    // Contest spacing, auto space and reversed paddles add 1, 2 and 8 between them, and the bug
    // keyer gives 48 where Iambic A gave 16, so the byte is 127.
    EXPECT_EQ(setModeByte(b), 1 + 2 + 4 + 8 + 48 + 64);
    b = ModeBoxes{};
    b.echoBack = false;
    b.paddleEcho = false;
    b.keyer = ModeBoxes::Keyer::IambicB;
    // Iambic B adds no keyer bits, so with both echoes off the byte is zero.
    EXPECT_EQ(setModeByte(b), 0);
    // The four pin choices give 05, 06, 04 and 08 in turn.
    EXPECT_EQ(pinByte(0), 0x05);
    EXPECT_EQ(pinByte(1), 0x06);
    EXPECT_EQ(pinByte(2), 0x04);
    EXPECT_EQ(pinByte(3), 0x08);
    // The three set flags give 1, 2 and 8; the cleared third flag adds nothing.
    EXPECT_EQ(pinByteWK2(true, true, false, true), 1 + 2 + 8);
}

TEST(WinkeyCommands, ReceivedChunksByTheirFirstByte)
{
    using K = Status::Kind;
    // Status bytes C0 to C6 decide the kind even when text follows, as in C4 "AB"; printable text
    // is echo, and 7F, an empty chunk and "[" mean nothing.
    const struct {
        QByteArray chunk;
        K kind;
    } cases[] = {
        {"CQ", K::Echo},          {QByteArray("\x8A", 1), K::Pot}, {QByteArray("\xC0", 1), K::Idle},
        {QByteArray("\xC2", 1), K::BreakIn}, {QByteArray("\xC4" "AB", 3), K::Busy}, {QByteArray("\xC6", 1), K::BusyBreakIn},
        {QByteArray("\x7F", 1), K::Nothing}, {QByteArray(), K::Nothing}, {"[", K::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(processdata(c.chunk).kind, c.kind) << c.chunk.toHex().toStdString();
    EXPECT_EQ(processdata("CQ").echo, QStringLiteral("CQ"));
    // The byte 8A gives a pot value of 10; the program test adds the pot minimum of 12 to reach 22
    // WPM.
    EXPECT_EQ(processdata(QByteArray("\x8A", 1)).pot, 10);
}

TEST(WinkeyCommands, BytesThatArriveTogetherAreEachHeard)
{
    using K = Status::Kind;
    // The chunk splits at each status or pot byte: 7F yields no message, so eight bytes give five
    // messages.
    const QList<Status> m = messages(QByteArray("\xC4" "CQ" "\xC0" "\x8A" "\x7F" "DE", 8));
    QList<K> kinds;
    for (const Status& s : m)
        kinds << s.kind;
    EXPECT_EQ(kinds, (QList<K>{K::Busy, K::Echo, K::Idle, K::Pot, K::Echo}));
    EXPECT_EQ(m[1].echo, QStringLiteral("CQ"));
    EXPECT_EQ(m[4].echo, QStringLiteral("DE"));
}

TEST(WinkeyCommands, PacingBySpeed)
{
    // Speeds under 10 and text that is no number both wait 1300 ms; from 44 WPM the wait is 300
    // ms.
    const struct {
        const char* speed;
        int ms;
    } cases[] = {{"5", 1300}, {"9", 1300}, {"10", 1150}, {"15", 850}, {"22", 600}, {"43", 340}, {"44", 300}, {"abc", 1300}};
    for (const auto& c : cases)
        EXPECT_EQ(characterInterval(QString::fromLatin1(c.speed)), c.ms) << c.speed;
}

TEST(KeyerMacros, MacrosTakeTheLogAndTheKeyerBoxes)
{
    const struct {
        const char* text;
        const char* logCall;
        const char* logReport;
        bool newRecord;
        bool contest;
        bool abbreviate;
        bool speedSend;
        const char* name;
        const char* want;
    } cases[] = {
        {"$1 DE $0 - UR RST $2", "DL1ABC", "599", true, false, false, false, "", "DL1ABC DE G4ABC - UR RST 599"},
        {"$2", "", "599", true, false, true, false, "", "5NN"},
        {"$2", "", "100", true, false, true, false, "", "1TT"},
        {"$2", "", "59 9", true, false, false, false, "", "599"},
        {"$2", "", "59 9", true, true, false, false, "", "59 9"},
        {"$2", "", "", true, false, false, false, "", "579"},      // the keyer's RST box
        {"$2", "", "599", false, false, false, false, "", "579"},  // a record being edited: the RST box
        {"TNX $N", "", "", true, false, false, false, "", "TNX OM"},
        {"TNX $n", "", "", true, false, false, false, "hans", "TNX HANS"},
        {"$1", "cq", "", true, false, false, false, "", ""},
    };
    // Each case starts from fresh sources, so no field carries over from the case before.
    for (const auto& c : cases) {
        MacroSources s;
        s.logCallsign = QString::fromLatin1(c.logCall);
        s.logReport = QString::fromLatin1(c.logReport);
        s.newRecord = c.newRecord;
        s.userCallsign = QStringLiteral("G4ABC");
        // None of the expected texts contain "OLD", so $1 takes the log's callsign and never this
        // one.
        s.dxCallsign = QStringLiteral("OLD");
        s.dxName = QString::fromLatin1(c.name);
        s.rst = QStringLiteral("579");
        s.contestParameters = c.contest;
        s.abbreviate = c.abbreviate;
        s.speedSend = c.speedSend;
        // On a failure the message names the macro text and the log's report.
        EXPECT_EQ(ProcessSendString(QString::fromLatin1(c.text), s), QString::fromLatin1(c.want)) << c.text << " " << c.logReport;
    }
}

TEST(KeyerMacros, SpeedBytesWrapTestAndTheReportAndAreNeverAbbreviated)
{
    MacroSources s;
    s.speedSend = true;
    // The speed travels as one character after 0x1C, and its run ends at 0x1E.
    s.speedSendSpeed = 48;   // the code of "0"
    s.contestParameters = true;
    s.abbreviate = true;
    s.logReport = QStringLiteral("599 ");
    const QString fast = QChar(0x1C) + QChar(48);
    // Abbreviation still happens inside the run: "599 " becomes 5NN between the speed bytes.
    EXPECT_EQ(ProcessSendString(QStringLiteral("$2"), s), fast + QStringLiteral("5NN") + QChar(0x1E));
    s.speedSendSpeed = 57;   // the code of "9"
    EXPECT_EQ(ProcessSendString(QStringLiteral("CQ TEST"), s),
              QStringLiteral("CQ ") + QChar(0x1C) + QChar(57) + QStringLiteral("TEST") + QChar(0x1E));
    // A contest message: option 1 wraps TEST even without speed send, and keeps "$2".
    MacroSources m;
    m.speedSendSpeed = 40;
    m.userCallsign = QStringLiteral("G4ABC");
    // 0x28 is the speed 40; option 1 wraps TEST without speed send and leaves "$2" as text.
    EXPECT_EQ(sendtext(QStringLiteral("R DE $0 CQ TEST $2"), 1, m),
              QByteArray("R DE G4ABC CQ \x1C\x28TEST\x1E $2"));
    m.logSerial = QStringLiteral("001");
    // With only the serial set, "$1$2" comes out as the serial alone.
    EXPECT_EQ(sendtext(QStringLiteral("$1$2"), 0, m), QByteArray("001"));
}

// Each step lets the feed take at most a word and then takes every character it has queued, which
// is what the keyer would be sent.
QString drain(KeyerFeed& f, const QString& box, int steps = 20)
{
    KeyerFeed::Context c;
    c.sendBox = box;
    QString out;
    for (int i = 0; i < steps; ++i) {
        f.feedStep(c);
        while (const std::optional<QChar> ch = f.characterStep())
            out += *ch;
    }
    return out;
}

TEST(KeyerFeed, WholeWordsLeaveOnlyOnceABlankFollows)
{
    KeyerFeed f;
    // TEST has no blank after it yet, so it stays in the box and three characters count as sent.
    EXPECT_EQ(drain(f, QStringLiteral("CQ TEST")), QStringLiteral("CQ "));
    EXPECT_EQ(f.sentCount(), 3);
    // The feed goes on from the fourth character, so only "TEST " is new.
    EXPECT_EQ(drain(f, QStringLiteral("CQ TEST ")), QStringLiteral("TEST "));
    // Stopped and started again: the whole box from its beginning.
    f.stop(false);
    EXPECT_EQ(drain(f, QStringLiteral("CQ TEST ")), QStringLiteral("CQ TEST "));
    // A pause keeps the buffer and positions.
    KeyerFeed g;
    KeyerFeed::Context c;
    c.sendBox = QStringLiteral("AB CD EF ");
    g.feedStep(c);
    EXPECT_EQ(g.buffer(), QStringLiteral("AB "));
    // A pause keeps what was queued.
    g.stop(true);
    EXPECT_EQ(g.buffer(), QStringLiteral("AB "));
    // Three characters waiting: no new word is taken.
    g.feedStep(c);
    EXPECT_EQ(g.buffer(), QStringLiteral("AB "));
}

TEST(KeyerFeed, LoopRestartsAtTheEndOrAfterThePause)
{
    KeyerFeed f;
    KeyerFeed::Context c;
    c.sendBox = QStringLiteral("VVV ");
    c.loop = true;
    f.feedStep(c);
    while (f.characterStep()) {
    }
    // With loop on, an emptied buffer at the end of the box starts again at once.
    EXPECT_EQ(f.feedStep(c), KeyerFeed::LoopStart::Now);
    EXPECT_EQ(f.buffer(), QStringLiteral("VVV "));
    while (f.characterStep()) {
    }
    c.pauseBeforeLoop = true;
    // With the pause before the loop, the buffer stays empty until restartLoop is called.
    EXPECT_EQ(f.feedStep(c), KeyerFeed::LoopStart::AfterPause);
    EXPECT_TRUE(f.buffer().isEmpty());
    f.restartLoop();
    f.feedStep(c);
    EXPECT_EQ(f.buffer(), QStringLiteral("VVV "));
}

TEST(KeyerSettingsText, PortsOutsideTheListBecomeFour)
{
    const struct {
        const char* text;
        const char* port;
    } cases[] = {{"1", "1"}, {"30", "30"}, {"0", "4"}, {"31", "4"}, {"35", "4"}, {"abc", "4"}, {"", "4"}};
    // Only 1 to 30 are kept; 0, 31, 35, text that is no number and an empty box all give 4.
    for (const auto& c : cases)
        EXPECT_EQ(keyerPortText(QString::fromLatin1(c.text)), QString::fromLatin1(c.port)) << c.text;
}

} // namespace
