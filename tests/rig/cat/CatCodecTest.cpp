// The ";"-terminated dialects as tables: what each reply tells the window, what
// each mode and frequency sends, and how received text is cut into replies.
#include "rig/links/cat/CatWindow.h"
#include "rig/links/cat/ReplySplitter.h"
#include "rig/links/kenwood/KenwoodCat.h"
#include "rig/links/yaesu/YaesuVCat.h"

#include <gtest/gtest.h>

#include <optional>

namespace kw = qv::rig::kenwood;
namespace yv = qv::rig::yaesuv;

namespace {

// Converts to std::string so that EXPECT_EQ compares text with the const char* values in the
// tables, not pointers.
std::string str(const QString& s) { return s.toStdString(); }

// Holds one reply and what decode must report for it. Each nullopt means that field of the Report
// must be empty. An empty string for mode means a mode must be reported, and it must be empty.
struct KenwoodReplyCase {
    const char* reply;
    bool known;
    std::optional<double> mhz;
    std::optional<bool> vfoB;
    std::optional<const char*> mode;   // nullopt: the mode label is left alone
};

} // namespace

// In the IF rows the reply is 37 characters. Counting from 1, character 30 is '3' in "…032000000",
// which gives CW, and character 31 is '2', which sets vfoB. A VFO digit of 1 or 2 gives B and 0
// gives A. Mode digits 0 and 8 report an empty mode in IF replies, but in MD replies those digits
// leave the mode unset.
TEST(KenwoodCat, RepliesTellFrequencyVfoAndMode)
{
    // IF: "IF", 11 digits, 5 blanks, RIT "+0000", 6 flags, mode (30), VFO (31), 6 more.
    const KenwoodReplyCase cases[] = {
        {"FA00014074000", true, 14.074, false, std::nullopt},
        {"FA00014074000;", true, 14.074, false, std::nullopt},
        {"FB00007030000", true, 7.03, true, std::nullopt},
        {"fa00021074000", true, 21.074, false, std::nullopt},
        {"IF00014195000     +000000000032000000", true, 14.195, true, "CW"},
        {"IF00014195000     +000000000070000000", true, 14.195, false, "CW"},
        {"IF00014195000     +000000000000000000", true, 14.195, false, ""},
        {"IF00014195000     +000000000080000000", true, 14.195, false, ""},
        {"IF00014195000     +000000000061000000", true, 14.195, true, "FSK"},
        {"MD2", true, std::nullopt, std::nullopt, "USB"},
        {"MD9", true, std::nullopt, std::nullopt, "FSK"},
        {"MD0", true, std::nullopt, std::nullopt, std::nullopt},
        {"MD8", true, std::nullopt, std::nullopt, std::nullopt},
        // Dropped whole: too short, not digits, the radio's error, unknown names.
        {"IF00014195000     +00000", false, std::nullopt, std::nullopt, std::nullopt},
        {"IF00014195000     +0000000000", false, std::nullopt, std::nullopt, std::nullopt},
        {"FA12ab", false, std::nullopt, std::nullopt, std::nullopt},
        {"FA0001407400", false, std::nullopt, std::nullopt, std::nullopt},
        {"FA0001407400x", false, std::nullopt, std::nullopt, std::nullopt},
        {"?", false, std::nullopt, std::nullopt, std::nullopt},
        {"AI2", false, std::nullopt, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt, std::nullopt},
    };
    // Presence is compared before value, so a missing frequency fails once and is never
    // dereferenced. vfoB is compared as a whole optional.
    for (const auto& c : cases) {
        const kw::Report r = kw::decode(QString::fromLatin1(c.reply));
        EXPECT_EQ(r.known, c.known) << c.reply;
        EXPECT_EQ(r.mhz.has_value(), c.mhz.has_value()) << c.reply;
        if (r.mhz && c.mhz) {
            EXPECT_DOUBLE_EQ(*r.mhz, *c.mhz) << c.reply;
        }
        EXPECT_EQ(r.vfoB, c.vfoB) << c.reply;
        EXPECT_EQ(r.mode.has_value(), c.mode.has_value()) << c.reply;
        if (r.mode && c.mode) {
            EXPECT_EQ(str(*r.mode), *c.mode) << c.reply;
        }
    }
}

TEST(KenwoodCat, ModesFrequenciesAndStartCommands)
{
    // Names match in any case ("usb", "A1a"). Names the table does not know, "SSB" and the empty
    // name all give '0'.
    const struct {
        const char* mode;
        char digit;
    } modes[] = {{"LSB", '1'}, {"usb", '2'}, {"CW", '3'}, {"A1a", '3'}, {"FM", '4'}, {"AM", '5'},
                 {"RTTY", '6'}, {"FSK", '6'}, {"SSB", '0'}, {"PSK31", '0'}, {"", '0'}};
    for (const auto& m : modes)
        EXPECT_EQ(kw::modeDigit(QString::fromLatin1(m.mode)), QLatin1Char(m.digit)) << m.mode;
    // 14.195 MHz is 14195000 Hz, zero-padded to eleven digits. 1296.2 MHz fills eight of the
    // eleven digits.
    EXPECT_EQ(str(kw::elevenDigitHz(14.195)), "00014195000");
    EXPECT_EQ(str(kw::elevenDigitHz(1296.2)), "01296200000");
    // The bool picks the prefix: false gives FA for VFO A and true gives FB. The digits are passed
    // in already formatted.
    EXPECT_EQ(str(kw::setFrequency(false, "00014195000")), "FA00014195000");
    EXPECT_EQ(str(kw::setFrequency(true, "00007030000")), "FB00007030000");

    // AI1 goes to the older TS ids and to the K2, K3 and KX3 ids. AI2 goes to the rest, including
    // the K4 and the empty id. isElecraftId is true only for the K2, K3 and KX3 ids, matched in
    // any case.
    const struct {
        const char* id;
        const char* ai;
        bool elecraft;
    } models[] = {{"TS690", "AI1", false}, {"TS440", "AI1", false}, {"TS450", "AI1", false},
                  {"TS950", "AI1", false}, {"TS940", "AI1", false}, {"TS850", "AI1", false},
                  {"TS/ElecraftK2", "AI1", true}, {"ts/elecraftk3", "AI1", true}, {"TS/ElecraftKX3", "AI1", true},
                  {"TS2000", "AI2", false}, {"TS590S", "AI2", false}, {"TS/ElecraftK4", "AI2", false},
                  {"", "AI2", false}};
    for (const auto& m : models) {
        EXPECT_EQ(str(kw::autoInformation(QString::fromLatin1(m.id))), m.ai) << m.id;
        EXPECT_EQ(kw::isElecraftId(QString::fromLatin1(m.id)), m.elecraft) << m.id;
    }
}

// FA and FB take nine digits ("014074000") or eight ("07074000"), and four digits are refused. MD
// needs two characters after "MD", and only the second selects the mode, so "02" and "12" both
// give USB. "MD2" is refused. An IF reply is known but reports nothing.
TEST(YaesuVCat, RepliesTellBothVfosAndMode)
{
    const struct {
        const char* reply;
        bool known;
        std::optional<double> a;
        std::optional<double> b;
        std::optional<const char*> mode;
    } cases[] = {
        {"FA014074000", true, 14.074, std::nullopt, std::nullopt},
        {"FA07074000", true, 7.074, std::nullopt, std::nullopt},
        {"FB007030000", true, std::nullopt, 7.03, std::nullopt},
        {"MD02", true, std::nullopt, std::nullopt, "USB"},
        {"MD12", true, std::nullopt, std::nullopt, "USB"},
        {"MD0C", true, std::nullopt, std::nullopt, "PKT"},
        {"MD0A", true, std::nullopt, std::nullopt, "FM"},
        {"MD0D", true, std::nullopt, std::nullopt, "AM"},
        {"MD09", true, std::nullopt, std::nullopt, "RTTY"},
        {"MD08", true, std::nullopt, std::nullopt, std::nullopt},
        {"MD00", true, std::nullopt, std::nullopt, std::nullopt},
        {"IF001014074000+000000200000", true, std::nullopt, std::nullopt, std::nullopt},
        {"FA12ab", false, std::nullopt, std::nullopt, std::nullopt},
        {"FA1407", false, std::nullopt, std::nullopt, std::nullopt},
        {"MD2", false, std::nullopt, std::nullopt, std::nullopt},
        {"?", false, std::nullopt, std::nullopt, std::nullopt},
    };
    // Each optional field is checked for presence first and for value only when both sides have
    // one.
    for (const auto& c : cases) {
        const yv::Report r = yv::decode(QString::fromLatin1(c.reply));
        EXPECT_EQ(r.known, c.known) << c.reply;
        EXPECT_EQ(r.vfoA.has_value(), c.a.has_value()) << c.reply;
        if (r.vfoA && c.a) {
            EXPECT_DOUBLE_EQ(*r.vfoA, *c.a) << c.reply;
        }
        EXPECT_EQ(r.vfoB.has_value(), c.b.has_value()) << c.reply;
        if (r.vfoB && c.b) {
            EXPECT_DOUBLE_EQ(*r.vfoB, *c.b) << c.reply;
        }
        EXPECT_EQ(r.mode.has_value(), c.mode.has_value()) << c.reply;
        if (r.mode && c.mode) {
            EXPECT_EQ(str(*r.mode), *c.mode) << c.reply;
        }
    }
}

// The FT991, FTDX101MP, FT710, FTX-1 and FTDX101 ids get a leading zero, making nine digits.
// FTDX3000, FT950 and the empty id send the eight digits unchanged. At 144.3 MHz the Hz already
// fill nine digits, and no zero is added.
TEST(YaesuVCat, NineDigitModelsGetALeadingZero)
{
    const struct {
        const char* id;
        double mhz;
        const char* sent;
    } cases[] = {
        {"FT991", 7.074, "007074000"},   {"FT991", 144.3, "144300000"}, {"FTDX101MP", 14.074, "014074000"},
        {"FT710", 7.074, "007074000"},   {"FTX-1", 7.074, "007074000"}, {"FTDX101", 7.074, "007074000"},
        {"FTDX3000", 7.074, "07074000"}, {"FT950", 14.074, "14074000"}, {"", 7.074, "07074000"},
    };
    // eightDigitHz(7.074) gives "07074000". frequencyText then decides, from the id, whether that
    // becomes "007074000".
    for (const auto& c : cases)
        EXPECT_EQ(str(yv::frequencyText(QString::fromLatin1(c.id), yv::eightDigitHz(c.mhz))), c.sent) << c.id;
    const struct {
        const char* mode;
        char digit;
    } modes[] = {{"LSB", '1'}, {"USB", '2'}, {"cw", '3'}, {"A1A", '3'}, {"FM", '4'}, {"AM", '5'},
                 {"RTTY", '6'}, {"FSK", '6'}, {"SSB", '0'}, {"PKT", '0'}};
    for (const auto& m : modes)
        EXPECT_EQ(yv::modeDigit(QString::fromLatin1(m.mode)), QLatin1Char(m.digit)) << m.mode;
}

TEST(ReplySplitter, KeepsTheTailAndDropsFloods)
{
    qv::rig::ReplySplitter s;
    // Text without a ";" is kept as the tail and yields no reply.
    EXPECT_EQ(s.feed("FA00707"), QStringList());
    // The kept "FA00707" joins "4000" to make one reply. The ";" is stripped, and "MD02" is left
    // as the new tail.
    EXPECT_EQ(s.feed("4000;FB014074000;MD02"), (QStringList{"FA007074000", "FB014074000"}));
    EXPECT_EQ(s.tail(), QStringLiteral("MD02"));
    // The first ";" ends the tail. The empty piece between the two ";" yields nothing.
    EXPECT_EQ(s.feed(";;"), QStringList{"MD02"});
    EXPECT_FALSE(s.takeDropped());

    // A flood without ";": dropped whole, with the piece its ";" ends; what
    // follows is read again.
    EXPECT_EQ(s.feed(QByteArray(5000, 'x')), QStringList());
    EXPECT_TRUE(s.takeDropped());
    // Even while flooded, the kept tail never grows past kMaxTail.
    EXPECT_LE(s.tail().size(), qv::rig::ReplySplitter::kMaxTail);
    // "yyyy" is the end of the flooded piece and is discarded. The reply after its ";" is read
    // normally, and the discard is not reported again.
    EXPECT_EQ(s.feed("yyyy;FA00014074000;"), QStringList{"FA00014074000"});
    EXPECT_FALSE(s.takeDropped());
}

TEST(CatPolling, StoredPeriodsOutsideWhatAPollCanBeTake1000)
{
    const struct {
        const char* text;
        int ms;
    } cases[] = {{"500", 500}, {" 2000 ", 2000}, {"100", 100}, {"10000", 10000}, {"abc", 1000}, {"50", 1000},
                 {"20000", 1000}, {"", 1000}, {"1e3", 1000}, {"-200", 1000}};
    // Trimmed whole numbers from 100 to 10000 are taken as they are. Values outside that range,
    // non-numbers, the empty text, exponent forms and negative numbers all give 1000.
    for (const auto& c : cases)
        EXPECT_EQ(qv::rig::CatWindow::pollPeriod(QString::fromLatin1(c.text)), c.ms) << c.text;
}
