// The rotator's tables as cases: the bytes each controller type gets, what its
// replies show, the compass's bearings and the right-click list.
#include "station/rotator/Compass.h"
#include "station/rotator/Gs232Console.h"
#include "station/rotator/RotatorControllers.h"
#include "station/rotator/RotatorReaders.h"

#include <gtest/gtest.h>

using namespace qv::rotator;

namespace {

// Writes each command as upper-case hex with spaces and joins several writes with " | ", the same
// form as the table below; no writes give an empty string.
QString joined(const QList<QByteArray>& writes)
{
    QStringList out;
    for (const QByteArray& w : writes)
        out << QString::fromLatin1(w.toHex(' ').toUpper());
    return out.join(QStringLiteral(" | "));
}

// Each row names a type and expects its polling flag, the bytes sent after opening, the poll, the
// writes for a turn to 045 and the writes for a stop, all as hex; an empty field means nothing is
// written.
TEST(RotatorControllers, EachTypeSendsItsOwnCommands)
{
    const struct {
        const char* type;
        bool polled;
        const char* afterOpen;
        const char* poll;
        const char* turn045;   // writes, hex, "|" between writes
        const char* stop;
    } cases[] = {
        {"GS-232A", true, "", "43 0D", "4D 30 34 35 0D", "41 0D"},
        {"GS-232B", true, "", "43 0D", "4D 30 34 35 0D", "41 0D"},
        {"Hygain DCU-1", true, "", "41 49 31 3B", "41 50 31 30 34 35 3B | 41 4D 31 3B", "3B"},
        {"Idiom Rotor-EZ", true, "", "41 49 31 3B", "41 50 31 30 34 35 3B | 41 4D 31 3B", "3B"},
        {"ProSisTel", false, "02 41 3F 0D", "", "02 41 47 30 34 35 0D", "02 41 47 39 37 37 0D"},
        {"M2", false, "0D", "", "41 0D | 30 34 35 0D", "53 0D"},
        // Any other text (the first start's "GS-232", another case) names no controller.
        {"GS-232", true, "", "", "", ""},
        {"gs-232a", true, "", "", "", ""},
    };
    for (const auto& c : cases) {
        // The lookup goes by exact text, so "GS-232" and "gs-232a" fall back to a controller that
        // is polled but sends nothing.
        const RotatorController& r = rotatorController(QString::fromLatin1(c.type));
        EXPECT_EQ(r.polled, c.polled) << c.type;
        EXPECT_EQ(QString::fromLatin1(r.afterOpen.toHex(' ').toUpper()), QString::fromLatin1(c.afterOpen)) << c.type;
        EXPECT_EQ(QString::fromLatin1(r.poll.toHex(' ').toUpper()), QString::fromLatin1(c.poll)) << c.type;
        EXPECT_EQ(joined(turnCommand(r, QStringLiteral("045"))), QString::fromLatin1(c.turn045)) << c.type;
        EXPECT_EQ(joined(stopCommand(r)), QString::fromLatin1(c.stop)) << c.type;
    }
    // The names come in this fixed order, the order in which the options list offers them.
    EXPECT_EQ(rotatorTypeNames(), (QStringList{"GS-232A", "GS-232B", "Hygain DCU-1", "Idiom Rotor-EZ", "ProSisTel", "M2"}));
}

// The position and flags the reader's outcomes left after a stream.
struct Shown {
    QString position;   // empty: nothing shown
    bool turning = false;
    bool failed = false;
};

// Feeds a byte stream and keeps the last outcome that showed or failed.
Shown feed(ReplyReader& reader, const QByteArray& bytes)
{
    Shown s;
    // Bytes go to the reader one at a time; outcomes of any other kind leave s unchanged, and a
    // later Position or Failed overwrites an earlier one. A failure sets failed and keeps its
    // position text but does not touch turning.
    for (char c : bytes) {
        const ReplyOutcome r = reader.take(c);
        if (r.kind == ReplyOutcome::Kind::Position) {
            s.position = r.position;
            s.turning = r.turning;
        } else if (r.kind == ReplyOutcome::Kind::Failed) {
            s.position = r.position;
            s.failed = true;
        }
    }
    return s;
}

// Each row is a fresh reader given one reply: the expected position text (empty when nothing is
// shown) and the turning and failed flags. For ProSisTel, B reads as turning and R as still, while
// a reply without the leading STX fails.
TEST(RotatorReaders, RepliesShowThePositionOrNothing)
{
    const struct {
        ReplyKind kind;
        const char* bytes;
        const char* shown;
        bool turning;
        bool failed;
    } cases[] = {
        {ReplyKind::Gs232A, "+0123\r", "123", true, false},
        {ReplyKind::Gs232A, "+0001\r", "001", false, false},   // within 2 degrees of the start
        {ReplyKind::Gs232A, "+0\r", "", false, false},         // no position in it
        {ReplyKind::Gs232A, "abc\r", "", false, false},
        {ReplyKind::Gs232A, "\n+0123\r", "123", true, false},  // the LF of a CR LF reply
        {ReplyKind::Gs232B, "AZ=123\r", "123", true, false},
        {ReplyKind::Gs232B, "AZ=123  EL=000\r", "123", true, false},
        {ReplyKind::Gs232B, "AZ=\r", "", false, false},
        {ReplyKind::Gs232B, "+0123\r", "", false, false},
        {ReplyKind::Dcu, "123;", "123", true, false},
        {ReplyKind::Dcu, ";123;", "123", true, false},
        {ReplyKind::Dcu, "abc;", "", false, false},
        {ReplyKind::ProSisTel, "\x02" "A,?,170,B\r", "170", true, false},
        {ReplyKind::ProSisTel, "\x02" "A,?,170,R\r", "170", false, false},
        {ReplyKind::ProSisTel, "\x02" "A,E,170,B\r", "", false, false},
        {ReplyKind::ProSisTel, "\x02" "A,?,abc,B\r", "", false, false},
        {ReplyKind::ProSisTel, "A,?,170\r", "170", false, true},
        {ReplyKind::ProSisTel, "A?170\r", "", false, true},
    };
    for (const auto& c : cases) {
        // A new reader per row keeps turning history from carrying over between rows.
        ReplyReader reader(c.kind);
        const Shown s = feed(reader, QByteArray(c.bytes));
        EXPECT_EQ(s.position, QString::fromLatin1(c.shown)) << c.bytes;
        EXPECT_EQ(s.turning, c.turning) << c.bytes;
        EXPECT_EQ(s.failed, c.failed) << c.bytes;
    }
}

TEST(RotatorReaders, ASecondTerminatorChangesNothingAndTextThatIsNoNumberJoinsTheNext)
{
    // A terminator with nothing collected before it yields no position, not a repeat of the last
    // one.
    ReplyReader a(ReplyKind::Gs232A);
    EXPECT_EQ(feed(a, "+0123\r").position, QStringLiteral("123"));
    EXPECT_EQ(feed(a, "\r").position, QString());
    // DCU-1: "ab" stays and "12" joins it: "ab12" is no number either.
    ReplyReader d(ReplyKind::Dcu);
    // DCU-1 text that is no number is kept, not dropped, so the next bytes are appended to it.
    EXPECT_EQ(feed(d, "ab;").position, QString());
    EXPECT_EQ(d.collected(), QStringLiteral("ab"));
    EXPECT_EQ(feed(d, "12;").position, QString());
    EXPECT_EQ(d.collected(), QStringLiteral("ab12"));
}

TEST(RotatorReaders, AFloodWithoutTerminatorIsCapped)
{
    ReplyReader r(ReplyKind::Gs232A);
    // A hundred thousand bytes with no terminator must not grow the collected text past kMaxReply.
    for (int i = 0; i < 100000; ++i)
        r.take('7');
    EXPECT_LE(r.collected().size(), ReplyReader::kMaxReply);
    // The next whole reply still reads.
    ReplyReader b(ReplyKind::Gs232B);
    // The CR in the next feed ends the 5000 bytes of junk as one reply that shows nothing, so
    // "AZ=200" after it is read whole.
    feed(b, QByteArray(5000, 'x'));
    EXPECT_EQ(feed(b, "\rAZ=200\r").position, QStringLiteral("200"));
}

TEST(RotatorReaders, AMovingRotorShowsTurningAndStillWithinSevenReplies)
{
    // A fresh watch takes 0 as its reference: 1 and -2 lie within 2 degrees and read as still, 100
    // reads as turning.
    TurnWatch w;
    EXPECT_FALSE(w.turning(1));
    EXPECT_FALSE(w.turning(-2));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(w.turning(100)) << i;
    // The sixth turning reply moves the reference to the position.
    EXPECT_TRUE(w.turning(100));
    EXPECT_EQ(w.reference(), 100);
    // Once the reference is 100, 101 is within 2 degrees again and reads as still, which makes
    // seven replies in all.
    EXPECT_FALSE(w.turning(101));
}

TEST(Compass, BearingsOfPointsAroundTheCentre)
{
    const struct {
        double dx, dy;   // centre minus point: dx grows left, dy up
        int bearing;
    } cases[] = {
        {0, 10, 0},      // straight above
        {0, -10, 180},   // straight below
        {-10, 0, 90},    // straight right
        {10, 0, 270},    // straight left
        {-10, 10, 45},
        {-10, -10, 135},
        {10, -10, 225},
        {10, 10, 315},
        {0.001, 10, 0},  // a hair left of north wraps to 0, not 360
    };
    // Bearings run clockwise from north, so (-10, 10), a point right of and above the centre,
    // gives 45.
    for (const auto& c : cases)
        EXPECT_EQ(bearingFromXY(c.dx, c.dy), c.bearing) << c.dx << "," << c.dy;
}

TEST(Compass, LinesPointUpAtNorthAndRightAtNinety)
{
    const struct {
        double bearing;
        double x, y;
    } cases[] = {{0, 100, 50}, {90, 150, 100}, {180, 100, 150}, {270, 50, 100}, {360, 100, 50}, {-90, 50, 100}};
    for (const auto& c : cases) {
        // The centre is (100, 100) and the radius 50; screen y grows downwards, so bearing 0 gives
        // y 50. Bearings 360 and -90 land where 0 and 270 do.
        const QPointF p = lineEnd(100, 100, 50, c.bearing);
        EXPECT_NEAR(p.x(), c.x, 0.01) << c.bearing;
        EXPECT_NEAR(p.y(), c.y, 0.01) << c.bearing;
    }
}

TEST(Compass, TextsTurnedIntoBearings)
{
    const struct {
        const char* text;
        const char* digits;   // bearingDigits
        int preset;           // presetBearing, -1 none
        int typed;            // typedBearing, -1 none
    } cases[] = {
        {"45", "045", 45, 45},
        {"45\u00b0", "045", -1, -1},
        {"0", "000", 0, 0},
        {"450", "450", 450, 450},
        {"451", "451", -1, -1},
        {"999", "999", -1, -1},
        {"abc", "abc", -1, -1},
        {"", "", -1, -1},
        {"-5", "-05", -1, -1},
    };
    // bearingDigits pads to three characters without checking ("450" stays, "-5" becomes "-05"),
    // while presetBearing and typedBearing accept only the whole numbers 0 to 450; "451", a degree
    // sign, a minus or letters give none.
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(bearingDigits(t), QString::fromLatin1(c.digits)) << c.text;
        EXPECT_EQ(presetBearing(t).value_or(-1), c.preset) << c.text;
        EXPECT_EQ(typedBearing(t).value_or(-1), c.typed) << c.text;
    }
}

TEST(Compass, TheRightClickListAndWhatItsRowsDo)
{
    // Go Back pads 7 to "007" and the presets are padded to three digits; row 4 is a blank
    // separator, and the last argument, 33, appears in both Add rows as "033".
    EXPECT_EQ(popupRows(7, QStringLiteral("180"), QStringLiteral("90"), QStringLiteral("220"), 33),
              (QStringList{"Go Back to 007", "Go Park at 180", "Go Pre-set  090", "Go Pre-set  220", "",
                           "Add Pre-set(1) 033", "Add Pre-set(2) 033", "Cancel"}));
    using K = PopupChoice::Kind;
    const struct {
        int row;
        const char* park;
        K kind;
        const char* text;
    } cases[] = {
        {0, "180", K::GoBack, ""},  {1, "180", K::GoTo, "180"}, {1, "451", K::Nothing, ""},
        {1, "abc", K::Nothing, ""}, {1, "", K::Nothing, ""},     {2, "180", K::GoTo, "090"},
        {3, "180", K::GoTo, "220"}, {4, "180", K::Nothing, ""},  {5, "180", K::AddPreset1, ""},
        {6, "180", K::AddPreset2, ""}, {7, "180", K::Nothing, ""},
    };
    for (const auto& c : cases) {
        const PopupChoice ch = popupChoice(c.row, QString::fromLatin1(c.park), QStringLiteral("090"), QStringLiteral("220"));
        EXPECT_EQ(ch.kind, c.kind) << c.row << " " << c.park;
        EXPECT_EQ(ch.text, QString::fromLatin1(c.text)) << c.row << " " << c.park;
    }
}

TEST(Gs232Console, RepliesEndAtLineFeedAndTheTraceKeepsItsNewestPart)
{
    Gs232Console g;
    // The azimuth is only taken when the LF arrives. The trace is each byte's decimal code run
    // together: '+' is 43, '0' is 48, CR is 13 and LF is 10, which gives "43484950511310".
    for (char c : QByteArray("+0123\r\n"))
        g.receive(c);
    EXPECT_EQ(g.azimuth(), QStringLiteral("123"));
    EXPECT_EQ(g.trace(), QStringLiteral("4348495051131") + QStringLiteral("0"));
    EXPECT_TRUE(g.dataLamp());
    // A reply without "+" changes nothing; the test feed shows 006.
    for (char c : QByteArray("AZ=200\n"))
        g.receive(c);
    EXPECT_EQ(g.azimuth(), QStringLiteral("123"));
    for (QChar c : QStringLiteral("+0006\n"))
        g.GetPacket(QString::number(c.unicode()));
    EXPECT_EQ(g.azimuth(), QStringLiteral("006"));
    // Fifty thousand bytes must not grow the trace past kTraceLimit, which keeps only its newest
    // part.
    for (int i = 0; i < 50000; ++i)
        g.receive('7');
    EXPECT_LE(g.trace().size(), Gs232Console::kTraceLimit);
}

} // namespace
