// The amplifier link's bytes and rules, as tables: the frequency frame, the
// bands each model takes, the VFO box's text, the replies.
#include "station/amp/AmpFrames.h"

#include <gtest/gtest.h>

using namespace qv::amp;

namespace {
// Upper-case hex pairs separated by spaces, the form of the expected frames.
QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ').toUpper()); }
} // namespace

TEST(AmpFrames, FrequencyFrames)
{
    struct Case {
        double mhz;
        const char* address;
        const char* frame;   // nullptr: no frame can be built
    } cases[] = {
        {14.074, "00", "FE FE 00 00 00 00 40 07 14 00 FD"},
        {1.8405, "00", "FE FE 00 00 00 00 05 84 01 00 FD"},
        {10.1, "00", "FE FE 00 00 00 00 00 10 10 00 FD"},
        {50.313, "00", "FE FE 00 00 00 00 30 31 50 00 FD"},
        {70.1, "00", "FE FE 00 00 00 00 00 10 70 00 FD"},
        {28.074, "A4", "FE FE 00 A4 00 00 40 07 28 00 FD"},
        {28.074, "a4", "FE FE 00 A4 00 00 40 07 28 00 FD"},
        {28.074, "7", "FE FE 00 07 00 00 40 07 28 00 FD"},
        {28.074, "", nullptr},
        {28.074, "ZZ", nullptr},
        {28.074, "1FF", nullptr},
    };
    for (const Case& c : cases) {
        const auto frame = ampFrequencyFrame(tenDigitHz(c.mhz), QString::fromLatin1(c.address));
        if (!c.frame) {
            EXPECT_FALSE(frame.has_value()) << c.mhz << " " << c.address;
            continue;
        }
        ASSERT_TRUE(frame.has_value()) << c.mhz << " " << c.address;
        EXPECT_EQ(hex(*frame), QString::fromLatin1(c.frame)) << c.mhz << " " << c.address;
    }
    // Digits that are not ten decimal digits make no frame either.
    for (const char* digits : {"", "14074000", "00140740000", "00140x4000"})
        EXPECT_FALSE(ampFrequencyFrame(QString::fromLatin1(digits), QStringLiteral("00")).has_value()) << digits;
}

TEST(AmpFrames, BandsEachModelTakes)
{
    struct Case {
        const char* band;
        const char* model;
        bool allowed;
    } cases[] = {
        {"160m", "Acom 700S", true}, {"80m", "Acom 700S", true},  {"60m", "Acom 400S", true},
        {"40m", "Acom 1020S", true}, {"30m", "Acom 600S", true},  {"20m", "Acom 700S", true},
        {"17m", "Acom 700S", true},  {"15m", "Acom 700S", true},  {"12m", "Acom 700S", true},
        {"10m", "Acom 700S", true},  {"6m", "Acom 700S", true},   {"6m", "Unknown", true},
        {"4m", "Acom 500S", true},   {"4m", "Acom 700S", false},  {"4m", "Unknown", false},
        {"2m", "Acom 500S", false},  {"5m", "Acom 500S", false},  {"8m", "Acom 700S", false},
        {"630m", "Acom 700S", false}, {"", "Acom 700S", false},   {"20M", "Acom 700S", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ampBandAllowed(QString::fromLatin1(c.band), QString::fromLatin1(c.model)), c.allowed)
            << c.band << " " << c.model;
}

TEST(AmpFrames, VfoTextAndDigits)
{
    struct Case {
        double mhz;
        const char* vfo;
        const char* digits;
    } cases[] = {
        {14.074, "14.074", "0014074000"}, {7, "7.000", "0007000000"},     {0.5, ".500", "0000500000"},
        {144.3, "144.300", "0144300000"}, {10.1, "10.100", "0010100000"}, {1296.2, "1296.200", "1296200000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vfoText(c.mhz), QString::fromLatin1(c.vfo)) << c.mhz;
        EXPECT_EQ(tenDigitHz(c.mhz), QString::fromLatin1(c.digits)) << c.mhz;
    }
    // A comma is accepted as the decimal separator. Text that is not a number, or empty text,
    // gives no value.
    EXPECT_EQ(vfoMHz(QStringLiteral("14,074")).value_or(-1), 14.074);
    EXPECT_FALSE(vfoMHz(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(vfoMHz(QString()).has_value());
    // 10000 MHz is 10,000,000,000 Hz, eleven digits, so no digits are returned.
    EXPECT_TRUE(tenDigitHz(10000.0).isEmpty());   // past ten digits of Hz
}

TEST(AmpFrames, Commands)
{
    EXPECT_EQ(hex(ampStandbyCommand()), QStringLiteral("55 81 08 02 00 05 00 1B"));
    // The standby bytes sum to a multiple of 256: 0x55+0x81+0x08+0x02+0x05+0x1B = 256.
    int sum = 0;
    for (char c : ampStandbyCommand())
        sum += quint8(c);
    EXPECT_EQ(sum % 256, 0);
    EXPECT_EQ(hex(ampEnableCommand()), QStringLiteral("55 00 19 20 04 00 15 00"));
}

TEST(AmpFrames, Replies)
{
    struct Case {
        const char* bytes;
        // The reader returns one event per byte. Two zero bytes stop only when they open the text:
        // at the start ("0000" gives "ns") or right after a frame end ("55FD0000" gives "nfns").
        // After "01" the zeros stop nothing. Each later pair stops again ("00000000" gives
        // "nsns").
        const char* events;   // one letter a byte: n none, s stop, f frame end
    } cases[] = {
        {"0000", "ns"},
        {"FEFE0000FD", "nnnnf"},
        {"00000000", "nsns"},
        {"01000000", "nnnn"},        // the zero pair must open the text
        {"55FD0000", "nfns"},
        {"0F0D", "nn"},
    };
    for (const Case& c : cases) {
        AmpReplyReader r;
        QString got;
        for (char b : QByteArray::fromHex(c.bytes)) {
            switch (r.take(quint8(b))) {
            case AmpReplyReader::Event::None: got += QLatin1Char('n'); break;
            case AmpReplyReader::Event::Stop: got += QLatin1Char('s'); break;
            case AmpReplyReader::Event::FrameEnd: got += QLatin1Char('f'); break;
            }
        }
        EXPECT_EQ(got, QString::fromLatin1(c.events)) << c.bytes;
    }
    // After FD, lastFrame holds the whole frame as hex and the text is empty again.
    AmpReplyReader r;
    for (char b : QByteArray::fromHex("FEFE00E000FD"))
        r.take(quint8(b));
    EXPECT_EQ(r.lastFrame(), QStringLiteral("FEFE00E000FD"));
    EXPECT_TRUE(r.text().isEmpty());
}
