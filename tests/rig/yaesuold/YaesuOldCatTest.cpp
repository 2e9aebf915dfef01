// The older Yaesu radios' five-byte CAT as tables: model names to rig types,
// the blocks each type sends, and what each type's status reply tells.
#include "rig/links/yaesuold/YaesuOldCat.h"

#include <gtest/gtest.h>

namespace yo = qv::rig::yaesuold;

namespace {

// Turns spaced hex such as "01 41 95 00 01" into raw bytes by dropping the blanks first, so the
// tables can be written as the blocks appear on the line.
QByteArray hex(const char* spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
// Prints bytes back as spaced upper-case hex, so a failing comparison shows readable blocks
// instead of raw bytes.
std::string spaced(const QByteArray& b) { return b.toHex(' ').toUpper().toStdString(); }

// A reply of `length` zero bytes with `bytes` written from 1-based `at`.
QByteArray reply(int length, int at, const char* bytes, int modeAt = 0, int mode = 0)
{
    // Positions are 1-based, as in the radios' reply tables: reply(86, 82, ...) writes at index
    // 81, and modeAt 80 writes index 79, where the scripted FT-767 keeps its frequency and mode. A
    // modeAt of 0 leaves every byte after the written run zero.
    QByteArray r(length, '\0');
    const QByteArray b = hex(bytes);
    r.replace(at - 1, b.size(), b);
    if (modeAt > 0)
        r[modeAt - 1] = char(mode);
    return r;
}

} // namespace

// The names are matched without regard to case ("yaesu ft-817" is type 2), but the blanks must
// match exactly. A name that matches nothing, including an empty one, gives type 10. "FT-900"
// without the brand gives 1000, while "Yaesu FT-900" falls back to 10.
TEST(YaesuOldCat, ModelNamesGiveRigTypes)
{
    const struct {
        const char* name;
        int type;
    } cases[] = {
        {"Yaesu FT-847", 1},
        {"Yaesu FT-817", 2},
        {"yaesu ft-817", 2},
        {"Yaesu FT-897", 2},
        {"Yaesu FT-767GX", 7},
        {"Yaesu FT-757GX  Mk II", 7},
        {"Yaesu FT-757GX Mk II", 10},   // one blank before Mk: no such name
        {"Yaesu FT-840", 8},
        {"Yaesu FT-920", 9},
        {"Yaesu FT-990", 99},
        {"Yaesu FT-1000MP Mk V Field", 10},
        {"Yaesu FT-100D", 100},
        {"FT-900", 1000},
        {"Yaesu FT-900", 10},
        {"Yaesu FT-1000D", 1000},
        {"", 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(yo::setRigType(QString::fromLatin1(c.name)), c.type) << c.name;
}

// Types 1 and 2 carry eight BCD digits of the frequency in tens of hertz, highest pair first, with
// op 01. Every other type reverses those four bytes: 14.195 MHz is 01419500, so 01 41 95 00
// becomes 00 95 41 01. Type 7 then uses op 08 and the rest use 0A.
TEST(YaesuOldCat, FrequencyAndModeBlocksByRigType)
{
    const struct {
        int type;
        double mhz;
        const char* block;
    } freqs[] = {
        {1, 14.195, "01 41 95 00 01"},
        {2, 14.195, "01 41 95 00 01"},
        {7, 14.195, "00 95 41 01 08"},
        {8, 14.195, "00 95 41 01 0A"},
        {9, 14.195, "00 95 41 01 0A"},
        {99, 14.195, "00 95 41 01 0A"},
        {10, 14.195, "00 95 41 01 0A"},
        {100, 14.195, "00 95 41 01 0A"},
        {1000, 14.195, "00 95 41 01 0A"},
        {2, 7.0375, "00 70 37 50 01"},
        {10, 7.0375, "50 37 70 00 0A"},
        {2, 999.99999, "99 99 99 99 01"},
        {2, 1000.0, ""},     // does not fit eight digits: nothing is sent
        {10, -1.0, ""},
        {0, 14.195, ""},
    };
    for (const auto& c : freqs)
        EXPECT_EQ(spaced(yo::setFrequencyBlock(c.type, c.mhz)), spaced(hex(c.block))) << c.type << " " << c.mhz;

    // The mode names are case-insensitive. For type 2, "SSB" and an empty name both give the USB
    // byte 01. Types 8 to 1000 send the mode code in the fourth byte with op 0C, and type 7 sends
    // it with op 0A.
    const struct {
        int type;
        const char* mode;
        const char* block;
    } modes[] = {
        {1, "CW", "02 00 00 00 07"},
        {2, "usb", "01 00 00 00 07"},
        {2, "FM", "08 00 00 00 07"},
        {2, "SSB", "01 00 00 00 07"},
        {2, "", "01 00 00 00 07"},
        {8, "CW", "00 00 00 02 0C"},
        {8, "F3E", "00 00 00 06 0C"},
        {9, "F3E", "00 00 00 01 0C"},
        {9, "RTTY", "00 00 00 0A 0C"},
        {10, "PKT", "00 00 00 0A 0C"},
        {1000, "PKT", "00 00 00 0A 0C"},
        {100, "PKT", "00 00 00 01 0C"},
        {100, "PSK", "00 00 00 05 0C"},
        {10, "FSK", "00 00 00 09 0C"},
        {7, "CW", "00 00 00 12 0A"},
        {7, "AM", "00 00 00 13 0A"},
        {0, "CW", ""},
    };
    for (const auto& c : modes)
        EXPECT_EQ(spaced(yo::setModeBlock(c.type, QString::fromLatin1(c.mode))), spaced(hex(c.block)))
            << c.type << " " << c.mode;

    EXPECT_EQ(spaced(yo::statusRequest(2)), "00 00 00 00 03");
    EXPECT_EQ(spaced(yo::statusRequest(10)), "00 00 00 02 10");
    EXPECT_EQ(spaced(yo::statusRequest(100)), "00 00 00 01 10");
    // Type 7 alternates between two requests, selected by the flag. Type 0 has no request at all.
    EXPECT_EQ(spaced(yo::statusRequest(7, false)), "00 00 00 01 00");
    EXPECT_EQ(spaced(yo::statusRequest(7, true)), "00 00 00 00 00");
    EXPECT_TRUE(yo::statusRequest(0).isEmpty());
}

// decode returns nothing for a wrong length, a bad BCD digit or an unknown type. In these tables,
// type 10's bytes 01 5A 8E C0 are 22712000, which is 1.6 counts per hertz of 14195000. Type 9's 00
// D8 99 38 is 14195000 itself, and the three bytes 15 A8 EC are 1419500 tens of hertz.
TEST(YaesuOldCat, StatusRepliesTellFrequencyAndMode)
{
    const struct {
        int type;
        QByteArray reply;
        bool decoded;
        double mhz;
        const char* mode;
    } cases[] = {
        {2, hex("01 41 95 00 01"), true, 14.195, "USB"},
        {2, hex("01 41 95 00 82"), true, 14.195, "CW"},
        {2, hex("01 41 95 00 0B"), true, 14.195, ""},   // unknown mode byte: the mode stays
        {2, hex("01 4A 95 00 01"), false, 0, ""},        // a BCD digit above 9: no reply
        {2, hex("01 41 95 00"), false, 0, ""},           // short
        {10, reply(16, 2, "01 5A 8E C0", 8, 2), true, 14.195, "CW"},
        {10, reply(16, 2, "01 5A 8E C0", 8, 9), true, 14.195, "RTTY"},
        {9, reply(28, 2, "00 D8 99 38", 8, 0x40), true, 14.195, "USB"},
        {9, reply(28, 2, "00 D8 99 38", 8, 0x85), true, 14.195, "FSK"},
        {99, reply(16, 2, "D8 99 38", 8, 2), true, 14.195, ""},   // no mode from an FT-990
        {1000, reply(16, 2, "15 A8 EC", 8, 1), true, 14.195, "USB"},
        {8, reply(19, 3, "15 A8 EC", 8, 4), true, 14.195, "FM"},
        {100, reply(32, 2, "00 AD 47 60", 6, 0x25), true, 14.195, "PSK"},
        {100, reply(32, 2, "FF AD 47 60", 6, 0x21), false, 0, ""},   // below zero
        {7, reply(86, 82, "00 95 41 01", 80, 0x0A), true, 14.195, "CW"},
        {7, reply(86, 82, "00 9F 41 01", 80, 0x0A), false, 0, ""},
        {10, reply(15, 2, "01 5A 8E C0"), false, 0, ""},
        {0, hex("01 41 95 00 01"), false, 0, ""},
    };
    for (const auto& c : cases) {
        const auto r = yo::decode(c.type, c.reply);
        ASSERT_EQ(r.has_value(), c.decoded) << c.type << " " << spaced(c.reply);
        if (!r)
            continue;
        EXPECT_NEAR(r->mhz, c.mhz, 1e-9) << c.type;
        EXPECT_EQ(r->mode.toStdString(), c.mode) << c.type;
    }
}

// A byte that its table does not list gives an empty name, as 0x85 does for getmode8_7.
TEST(YaesuOldCat, ReplyModeTables)
{
    EXPECT_EQ(yo::getmode8_7(0x88), "FM");
    EXPECT_EQ(yo::getmode8_7(0x0C), "RTTY");
    EXPECT_EQ(yo::getmode8_7(0x85), "");
    EXPECT_EQ(yo::getmode1000D(6), "PKT");
    EXPECT_EQ(yo::getmode1000D(7), "RTTY");
    EXPECT_EQ(yo::getmode9(0xC1), "CW");
    EXPECT_EQ(yo::getmode9(0x07), "RTTY");
    EXPECT_EQ(yo::getmode100(0x13), "CW");
    EXPECT_EQ(yo::getmode100(0x0F), "PSK");
    EXPECT_EQ(yo::getmode7(0x0E), "USB");
    EXPECT_EQ(yo::getmode7(0x05), "FSK");
}
