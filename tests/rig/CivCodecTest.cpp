// Frames, BCD and mode bytes of the Icom CI-V link, and the two decoders, as
// tables of wire bytes against what the window shows.
#include "QtPrint.h"
#include "rig/links/icom/CivCodec.h"
#include "rig/links/icom/CivReceiver.h"

#include <gtest/gtest.h>

using namespace qv::civ;

namespace {

// Removes the spaces, then reads the rest as hex, so "FE FE 58" becomes the three bytes 0xFE 0xFE
// 0x58.
QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
// Writes bytes as upper-case hex pairs joined by single spaces, so results compare as text with
// the tables' wire columns.
QString hexOf(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }

// Pushes the bytes in one at a time and keeps each frame the assembler reports as complete. The
// assembler holds partial frames between calls, so each case uses a fresh one.
std::vector<ReceivedFrame> feedAll(FrameAssembler& a, const QByteArray& bytes)
{
    std::vector<ReceivedFrame> out;
    for (char c : bytes)
        if (auto f = a.feed(std::uint8_t(c)))
            out.push_back(*f);
    return out;
}

} // namespace

// A ten-digit Hz string becomes BCD with the lowest digit pair first: "1296123456" is read as 12
// 96 12 34 56 and sent as 56 34 12 96 12. With `four` set, the top pair is dropped.
TEST(CivCodec, FrequencyFramesMatchTheRadiosByteOrder)
{
    struct Case { const char* hz; bool four; const char* bytes; };
    const Case cases[] = {
        {"0014074000", false, "00 40 07 14 00"},
        {"0014074000", true, "00 40 07 14"},
        {"0001830500", false, "00 05 83 01 00"},
        {"1296123456", false, "56 34 12 96 12"},
        {"0000000000", false, "00 00 00 00 00"},
    };
    for (const Case& c : cases) {
        auto bcd = frequencyBcd(QString::fromLatin1(c.hz), c.four);
        ASSERT_TRUE(bcd) << c.hz;
        EXPECT_EQ(hexOf(*bcd), QString::fromLatin1(c.bytes)) << c.hz;
    }
    // Each rejected input has a different fault: eight digits, eleven digits, a non-digit, an
    // empty string, and a sign.
    for (const char* bad : {"14074000", "00140740000", "00140a4000", "", "-014074000"})
        EXPECT_FALSE(frequencyBcd(QString::fromLatin1(bad), false)) << bad;
}

// Each frame is FE FE, then the rig address (58), the controller address 00, the command and its
// data bytes, then FD. The enquiries 03 and 04 carry no data.
TEST(CivCodec, WholeFramesForEveryOperation)
{
    struct Case { std::uint8_t cmd; const char* data; const char* wire; };
    const Case cases[] = {
        {ReadFreq, "", "FE FE 58 00 03 FD"},
        {ReadMode, "", "FE FE 58 00 04 FD"},
        {SetFreq, "00 40 07 14 00", "FE FE 58 00 05 00 40 07 14 00 FD"},
        {SetMode, "03", "FE FE 58 00 06 03 FD"},
        {SelectVfo, "B0", "FE FE 58 00 07 B0 FD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexOf(frame(0x58, c.cmd, hex(c.data))), QString::fromLatin1(c.wire));
}

// Megahertz are scaled to whole hertz and zero-padded to ten digits, so 7.0255 becomes 7025500 and
// then "0007025500". A negative value gives an empty string.
TEST(CivCodec, TenDigitHzFromMegahertz)
{
    EXPECT_EQ(tenDigitHz(14.074), QStringLiteral("0014074000"));
    EXPECT_EQ(tenDigitHz(7.0255), QStringLiteral("0007025500"));
    EXPECT_EQ(tenDigitHz(0), QStringLiteral("0000000000"));
    EXPECT_EQ(tenDigitHz(-1), QString());
}

// One or two hex digits are accepted, in either case, after the surrounding spaces are trimmed, so
// "4" gives 0x04. Three digits, a "$" or "h" prefix, a non-hex digit and an empty string give no
// byte.
TEST(CivCodec, RigAddressMustBeOneHexByte)
{
    struct Case { const char* text; int byte; };
    const Case cases[] = {{"58", 0x58}, {"5e", 0x5E}, {"94", 0x94}, {"4", 0x04}, {" 6E ", 0x6E},
                          {"", -1}, {"5G", -1}, {"$58", -1}, {"158", -1}, {"h58", -1}};
    for (const Case& c : cases) {
        auto b = addressByte(QString::fromLatin1(c.text));
        EXPECT_EQ(b ? int(*b) : -1, c.byte) << c.text;
    }
}

// Mode names match in any case, and A1a and fsk are aliases. Any text outside the table, including
// SSB, PSK and an empty string, maps to byte 0, which is LSB.
TEST(CivCodec, ModeTextsAndBytesBothWays)
{
    struct Sent { const char* text; int byte; };
    const Sent sent[] = {{"LSB", 0}, {"USB", 1}, {"am", 2}, {"CW", 3}, {"A1a", 3}, {"RTTY", 4},
                         {"fsk", 4}, {"FM", 5}, {"SSB", 0}, {"PSK", 0}, {"", 0}};
    for (const Sent& s : sent)
        EXPECT_EQ(modeByte(QString::fromLatin1(s.text)), s.byte) << s.text;
    // Going the other way, byte 7 reads as CW-R. The bytes 6, 8 and 0x17 have no name and give an
    // empty string.
    struct Read { int byte; const char* text; };
    const Read read[] = {{0, "LSB"}, {1, "USB"}, {2, "AM"}, {3, "CW"}, {4, "RTTY"}, {5, "FM"},
                         {7, "CW-R"}, {6, ""}, {8, ""}, {0x17, ""}};
    for (const Read& r : read)
        EXPECT_EQ(modeText(std::uint8_t(r.byte)), QString::fromLatin1(r.text)) << r.byte;
}

// Among these models, only IC735 uses both the four-byte frequency and VFO select; IC731 uses only
// the four-byte frequency.
TEST(CivCodec, OnlyTheOldRadiosUseFourBytesAndVfoSelect)
{
    EXPECT_TRUE(usesFourByteFrequency("IC735"));
    EXPECT_TRUE(usesFourByteFrequency("IC731"));
    EXPECT_FALSE(usesFourByteFrequency("IC706MKIIG"));
    EXPECT_TRUE(usesVfoSelect("IC735"));
    EXPECT_FALSE(usesVfoSelect("IC731"));
}

// A frequency can come from an 03 reply, an 00 transceive frame or an echoed 05, from any sender.
// Mode comes from 04 and 01, but only for known mode bytes.
TEST(CivReceiver, DecodesWhatTheRadioSends)
{
    struct Case { const char* wire; const char* model; double mhz; const char* mode; };
    const Case cases[] = {
        // reply to 03, transceive 00, our own 05 echoed back
        {"FE FE 00 58 03 00 40 07 14 00 FD", "IC706MKIIG", 14.074, ""},
        {"FE FE 00 58 00 00 50 02 07 00 FD", "IC706MKIIG", 7.025, ""},
        {"FE FE 58 00 05 00 40 07 14 00 FD", "IC706MKIIG", 14.074, ""},
        // another station's frequency frame counts as well
        {"FE FE 00 70 03 00 00 10 21 00 FD", "IC706MKIIG", 21.1, ""},
        // our own enquiry echoed: nothing
        {"FE FE 58 00 03 FD", "IC706MKIIG", -1, ""},
        {"FE FE 00 58 FB FD", "IC706MKIIG", -1, ""},
        {"FE FE 00 58 FA FD", "IC706MKIIG", -1, ""},
        {"FE FE 58 00 06 03 FD", "IC706MKIIG", -1, ""},
        {"FE FE 00 58 04 03 01 FD", "IC706MKIIG", -1, "CW"},
        {"FE FE 00 58 01 01 02 FD", "IC706MKIIG", -1, "USB"},
        {"FE FE 00 58 01 06 01 FD", "IC706MKIIG", -1, ""},
        {"FE FE 00 58 04 07 FD", "IC706MKIIG", -1, "CW-R"},
        // non-BCD digits and short data are noise, not a frequency
        {"FE FE 00 58 03 00 4A 07 14 00 FD", "IC706MKIIG", -1, ""},
        {"FE FE 00 58 03 00 40 FD", "IC706MKIIG", -1, ""},
        // the four-byte radios: only 00 carries a frequency
        {"FE FE 00 04 03 00 40 07 14 FD", "IC735", -1, ""},
        {"FE FE 00 04 00 00 40 07 14 FD", "IC735", 14.074, ""},
        {"FE FE 00 04 05 00 40 07 14 FD", "IC731", -1, ""},
        {"FE FE 00 04 04 03 FD", "IC735", -1, "CW"},
    };
    for (const Case& c : cases) {
        FrameAssembler a;
        auto frames = feedAll(a, hex(c.wire));
        ASSERT_EQ(frames.size(), 1u) << c.wire;
        // The decoder is given the radio's own CI-V address: 58 for the IC706MKIIG and 04 for the
        // four-byte models.
        const QString address = QString::fromLatin1(c.model) == "IC706MKIIG" ? "58" : "04";
        Report r = decode(frames[0], address, QString::fromLatin1(c.model));
        // A negative mhz in the table means that no frequency may be reported.
        if (c.mhz < 0)
            EXPECT_FALSE(r.freqMHz) << c.wire;
        else {
            ASSERT_TRUE(r.freqMHz) << c.wire;
            EXPECT_DOUBLE_EQ(*r.freqMHz, c.mhz) << c.wire;
        }
        EXPECT_EQ(r.mode, QString::fromLatin1(c.mode)) << c.wire;
    }
}

TEST(CivReceiver, AcknowledgedModeFrameFromTheRigIsNoReport)
{
    // "FBFD" inside a mode frame from our radio: not taken; from another
    // station it still is.
    ReceivedFrame fromRig{"FEFE005804FBFD", "FB045800"};
    EXPECT_TRUE(decodeStandard(fromRig, "58").mode.isEmpty());
    ReceivedFrame withMode{"FEFE0058040301FBFD", ""};
    EXPECT_TRUE(decodeStandard(withMode, "58").mode.isEmpty());
    EXPECT_EQ(decodeStandard(withMode, "70").mode, QStringLiteral("CW"));
}

TEST(CivReceiver, NoiseAroundFramesIsDropped)
{
    // lastMHz is the last frequency decoded from all frames in the case. In the lost-FD case, the
    // two runs merge and only the first frequency survives.
    struct Case { const char* wire; int frames; double lastMHz; };
    const Case cases[] = {
        // bytes before the preamble
        {"12 34 FE FE 00 58 03 00 40 07 14 00 FD", 1, 14.074},
        // a third FE loses that frame's body; the next frame decodes
        {"FE FE FE 00 58 03 00 40 07 14 00 FD FE FE 00 58 03 00 00 00 07 00 FD", 2, 7.0},
        // lost FD: the first frame is decoded at the second's FD
        {"FE FE 00 58 03 00 40 07 14 00 FE FE 00 58 03 00 00 00 07 00 FD", 1, 14.074},
        // a lone FD
        {"FD FE FE 00 58 00 00 00 10 21 00 FD", 1, 21.1},
    };
    for (const Case& c : cases) {
        FrameAssembler a;
        auto frames = feedAll(a, hex(c.wire));
        ASSERT_EQ(int(frames.size()), c.frames) << c.wire;
        std::optional<double> last;
        for (const auto& f : frames)
            if (auto r = decodeStandard(f, "58"); r.freqMHz)
                last = r.freqMHz;
        ASSERT_TRUE(last) << c.wire;
        EXPECT_DOUBLE_EQ(*last, c.lastMHz) << c.wire;
    }
}

TEST(CivReceiver, AFloodWithoutTerminatorStaysBounded)
{
    // Whatever runs before an FD, the assembler holds a frame's worth at most.
    struct Case {
        const char* what;
        QByteArray flood;
    };
    const Case cases[] = {
        {"a body without end", QByteArray(hex("FE FE 00 58 03") + QByteArray(100000, char(0x11)))},
        {"a run of FE", QByteArray(1000000, char(0xFE))},
        {"FE between bodies", QByteArray(hex("FE FE 00 58 03 11 22") + QByteArray(50, char(0xFE))).repeated(2000)},
    };
    // The limit is four times (kMaxBodyBytes + 4). held() is checked against it after every byte
    // of the flood.
    const int bound = 2 * 2 * (FrameAssembler::kMaxBodyBytes + 4);
    for (const Case& c : cases) {
        FrameAssembler a;
        int most = 0;
        // None of the flood's bytes is FD, so no byte may complete a frame.
        for (char b : c.flood) {
            EXPECT_FALSE(a.feed(std::uint8_t(b))) << c.what;
            most = std::max(most, a.held());
        }
        EXPECT_LE(most, bound) << c.what;
        // The flood's FD carries nothing; the next whole frame decodes.
        auto frames = feedAll(a, hex("FD FE FE 00 58 03 00 40 07 14 00 FD"));
        ASSERT_FALSE(frames.empty()) << c.what;
        // The text form may hold at most two hex characters for each byte of a maximum body plus
        // three framing bytes.
        EXPECT_LE(frames.back().text.size(), 2 * (FrameAssembler::kMaxBodyBytes + 3));
        EXPECT_DOUBLE_EQ(*decodeStandard(frames.back(), "58").freqMHz, 14.074) << c.what;
    }
}
