// The keyboard rules of the entry fields as tables.
#include "entry/EntryKeys.h"
#include "entry/ListTypeAhead.h"
#include "entry/ReportRules.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Lowercase letters are uppercased. Letters, digits, '/' and backspace (8) edit the callsign.
// Enter (13) passes as enter without editing. '?' passes unchanged but edits nothing. Escape,
// punctuation, space and the non-ASCII 0xe4 become 0 and are dropped.
TEST(EntryKeys, CallsignKeyFilter)
{
    const struct {
        int typed;
        int becomes;
        bool edits;
        bool enter;
    } cases[] = {
        {'a', 'A', true, false}, {'z', 'Z', true, false}, {'D', 'D', true, false}, {'0', '0', true, false},
        {'9', '9', true, false}, {'/', '/', true, false}, {8, 8, true, false},    {13, 13, false, true},
        {'?', '?', false, false}, {27, 0, false, false},  {'-', 0, false, false}, {'.', 0, false, false},
        {' ', 0, false, false},  {'*', 0, false, false},  {'[', 0, false, false}, {'\'', 0, false, false},
        {0xe4, 0, false, false},
    };
    for (const auto& c : cases) {
        const CallsignKey k = callsignKey(c.typed);
        EXPECT_EQ(k.code, c.becomes) << c.typed;
        EXPECT_EQ(k.editsCallsign, c.edits) << c.typed;
        EXPECT_EQ(k.enter, c.enter) << c.typed;
    }
}

// An empty box is valid. Otherwise exactly four digits are needed, hours up to 23 and minutes up
// to 59, so 2400, 1960, 3000 and 12a5 fail, as do three or five digits.
TEST(EntryKeys, TimesAndTheirKeys)
{
    const struct {
        const char* text;
        bool valid;
    } times[] = {{"", true},      {"0000", true},  {"2359", true}, {"1205", true}, {"2400", false},
                 {"1960", false}, {"123", false},  {"12345", false}, {"3000", false}, {"12a5", false}};
    for (const auto& t : times)
        EXPECT_EQ(timeBoxValid(QString::fromLatin1(t.text)), t.valid) << t.text;
    // Time boxes take digits, backspace and Enter only, so ':' is refused.
    for (int c : std::initializer_list<int>{'0', '5', '9', 8, 13})
        EXPECT_TRUE(timeKeyAccepted(c)) << c;
    for (int c : std::initializer_list<int>{':', 'a', '.', 27, ' '})
        EXPECT_FALSE(timeKeyAccepted(c)) << c;
    // Frequency boxes take both ',' and '.' as the decimal sign.
    for (int c : std::initializer_list<int>{'0', '9', ',', '.', 8, 13})
        EXPECT_TRUE(frequencyKeyAccepted(c)) << c;
    for (int c : std::initializer_list<int>{'a', '-', ' ', 27, 'k'})
        EXPECT_FALSE(frequencyKeyAccepted(c)) << c;
}

// The remembered frequency replaces the band picked from the list when it lies in that band, so 14
// with 14.205 gives 14.205 and 7 gives 7. The variant matters at some edges: 28 with 29.6 gives
// 29.6 on Enter but 28 on Click, while 28.074 is restored on Click. Comma decimals work too: "3,5"
// with "3,7" gives "3,7".
TEST(EntryKeys, BandRestoreRule)
{
    using V = BandRestoreVariant;
    const struct {
        const char* list;
        const char* remembered;
        V variant;
        const char* box;
    } cases[] = {
        {"14", "14.205", V::Enter, "14.205"}, {"14", "14.205", V::Click, "14.205"},
        {"7", "14.205", V::Enter, "7"},       {"7", "14.205", V::Click, "7"},
        {"14", "", V::Enter, "14"},           {"3.5", "3.799", V::Enter, "3.799"},
        {"3.5", "3.799", V::Click, "3.799"},  {"1.8", "1.84", V::Click, "1.84"},
        {"28", "29.6", V::Enter, "29.6"},     {"28", "29.6", V::Click, "28"},
        {"28", "28.074", V::Click, "28.074"}, {"50", "50.313", V::Enter, "50.313"},
        {"50", "52.1", V::Click, "52.1"},     {"144", "144.3", V::Enter, "144.3"},
        {"144", "145.5", V::Click, "145.5"},  {"0.136", "0.137", V::Enter, "0.136"},
        {"0.475", "0.4", V::Click, "0.475"},  {"5.3", "5.35", V::Enter, "5.3"},
        {"3,5", "3,7", V::Enter, "3,7"},      {"432", "1296.2", V::Enter, "432"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bandRestore(QString::fromLatin1(c.list), QString::fromLatin1(c.remembered), c.variant),
                  QString::fromLatin1(c.box))
            << c.list << " " << c.remembered << " " << int(c.variant);
}

TEST(EntryKeys, HotKeyMap)
{
    // keyer: the keyer window open. Each state below changes one or two flags from a default plain
    // state.
    HotKeyState keyer;
    keyer.keyerOpen = true;
    HotKeyState plain;
    HotKeyState contest;
    contest.serialFrameVisible = true;
    contest.addNew = true;
    HotKeyState inCall = keyer;
    inCall.focusInCallsign = true;
    HotKeyState newQso;
    newQso.addNew = true;
    newQso.callsignPresent = true;
    HotKeyState savedNet;
    savedNet.callsignPresent = true;
    savedNet.netListHasStations = true;
    HotKeyState saved;
    saved.callsignPresent = true;
    HotKeyState inactive;
    inactive.formActive = false;
    HotKeyState inactiveKeyer = inactive;
    inactiveKeyer.keyerOpen = true;
    HotKeyState inTextBox;
    inTextBox.focusInTextBox = true;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // A HotKeyAction holds the action, its number (the keyer memory for F1 to F7) and a flag. A
    // false flag lets the key go on to its usual handling, as in the Ctrl+A case in a text box. {}
    // means the key is not mapped.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scan;
        HotKeyState state;
        HotKeyAction want;
    } cases[] = {
        {Qt::Key_F1, none, 0, keyer, {HotKey::KeyerMemory, 1, true}},
        {Qt::Key_F1, shift, 0, plain, {HotKey::Help, 0, true}},
        {Qt::Key_F5, none, 0, keyer, {HotKey::KeyerMemory, 5, true}},
        {Qt::Key_F7, shift, 0, keyer, {HotKey::KeyerMemory, 7, true}},
        {Qt::Key_F5, none, 0, plain, {}},
        {Qt::Key_F8, none, 0, keyer, {}},
        {Qt::Key_QuoteLeft, none, 49, keyer, {HotKey::KeyerStop, 0, true}},
        {Qt::Key_AsciiCircum, none, 49, keyer, {HotKey::KeyerStop, 0, true}},
        {Qt::Key_QuoteLeft, none, 49, plain, {}},
        {Qt::Key_Left, ctrl, 0, plain, {HotKey::PreviousRecord, 0, true}},
        {Qt::Key_Right, ctrl | shift, 0, plain, {HotKey::NextRecord, 0, true}},
        {Qt::Key_Left, none, 0, plain, {}},
        {Qt::Key_Escape, none, 0, plain, {HotKey::FocusCallsign, 0, true}},
        {Qt::Key_Escape, none, 0, keyer, {HotKey::FocusCallsign, 0, true}},
        {Qt::Key_Escape, none, 0, inCall, {HotKey::FocusKeyer, 0, true}},
        {Qt::Key_F9, none, 0, plain, {HotKey::SpotWindow, 0, true}},
        {Qt::Key_F10, none, 0, plain, {HotKey::Nothing, 0, true}},
        {Qt::Key_F11, none, 0, plain, {HotKey::WebLookup, 0, true}},
        {Qt::Key_F12, none, 0, newQso, {HotKey::AskDateTime, 0, true}},
        {Qt::Key_F12, none, 0, savedNet, {HotKey::AskDateTime, 0, true}},
        {Qt::Key_F12, none, 0, saved, {HotKey::Nothing, 0, true}},
        {Qt::Key_D, ctrl, 0, plain, {HotKey::DeleteOrNew, 0, true}},
        {Qt::Key_W, ctrl, 0, plain, {HotKey::ClearLog, 0, true}},
        {Qt::Key_A, ctrl, 0, plain, {HotKey::Rotate, 0, true}},
        {Qt::Key_R, ctrl, 0, plain, {HotKey::Rotate, 0, true}},
        // In a text box Ctrl+A turns the antenna and goes on to select the text.
        {Qt::Key_A, ctrl, 0, inTextBox, {HotKey::Rotate, 0, false}},
        {Qt::Key_A, ctrl | shift, 0, inTextBox, {HotKey::Rotate, 0, true}},
        {Qt::Key_R, ctrl, 0, inTextBox, {HotKey::Rotate, 0, true}},
        {Qt::Key_Plus, shift | pad, 0, contest, {HotKey::StepSerialUp, 0, true}},
        {Qt::Key_Minus, shift | pad, 0, contest, {HotKey::StepSerialDown, 0, true}},
        {Qt::Key_Plus, shift, 0, contest, {HotKey::StepSerialUp, 0, true}},
        {Qt::Key_Underscore, shift, 0, contest, {HotKey::StepSerialDown, 0, true}},
        {Qt::Key_Plus, shift | pad, 0, plain, {}},
        {Qt::Key_Plus, ctrl | pad, 0, contest, {HotKey::StepReportUp, 0, true}},
        {Qt::Key_Minus, ctrl, 0, contest, {HotKey::StepReportDown, 0, true}},
        {Qt::Key_Plus, none | pad, 0, contest, {}},
        {Qt::Key_S, ctrl | Qt::AltModifier, 0, plain, {HotKey::RestoreFrame, 0, true}},
        {Qt::Key_Shift, ctrl | shift, 0, plain, {HotKey::KeyerClear, 0, true}},
        {Qt::Key_A, none, 0, plain, {}},
        // Function keys reaching the window while another window is active do nothing.
        {Qt::Key_F1, none, 0, inactive, {HotKey::Nothing, 0, true}},
        {Qt::Key_F5, none, 0, inactiveKeyer, {HotKey::Nothing, 0, true}},
        {Qt::Key_F9, none, 0, inactive, {HotKey::Nothing, 0, true}},
        {Qt::Key_F11, none, 0, inactive, {HotKey::Nothing, 0, true}},
        {Qt::Key_F12, none, 0, inactive, {HotKey::Nothing, 0, true}},
        {Qt::Key_Left, ctrl, 0, inactive, {HotKey::PreviousRecord, 0, true}},
    };
    // The failure message prints the action actually returned as a number, next to the key and
    // modifiers.
    for (const auto& c : cases)
        EXPECT_EQ(hotKeyAction(c.key, c.mods, c.scan, c.state), c.want)
            << std::hex << c.key << " mods " << int(c.mods) << " got " << int(hotKeyAction(c.key, c.mods, c.scan, c.state).action);
}

// An empty or unknown service falls back to the default site. The callsign is percent-encoded, so
// '/', '&', '?' and '=' stay inside the path. An empty callsign leaves just the base path.
TEST(EntryKeys, WebCallbookAddressesAreEncoded)
{
    EXPECT_EQ(webCallbookUrl(QString(), QStringLiteral("DL1ABC")), QStringLiteral("https://www.qrz.com/db/DL1ABC"));
    EXPECT_EQ(webCallbookUrl(QStringLiteral("QRZCQ"), QStringLiteral("DL1ABC/P")),
              QStringLiteral("https://www.qrzcq.com/call/DL1ABC%2FP"));
    EXPECT_EQ(webCallbookUrl(QStringLiteral("HamCall"), QStringLiteral("A&B?x=1")),
              QStringLiteral("https://hamcall.net/call/A%26B%3Fx%3D1"));
    EXPECT_EQ(webCallbookUrl(QStringLiteral("other"), QString()), QStringLiteral("https://www.qrz.com/db/"));
}

// The middle digit is stepped, 579 becoming 589, and stops at 9 going up and 1 going down. A
// four-digit report is left alone. The serial is padded to three digits (7 becomes 007) but 1234
// is kept whole. With serial 0, a non-"0" exchange follows instead, or else nothing after the
// space. " 55 " is trimmed before stepping.
TEST(ReportRules, SteppingFunctions)
{
    const struct {
        bool add;
        const char* report;
        int serial;
        const char* exchange;
        const char* want;
    } cases[] = {
        {true, "599", 7, "", "599 007"},   {true, "59", 0, "ON", "59 ON"},    {false, "519", 0, "", "519 "},
        {false, "41", 0, "", "41 "},       {true, "5999", 3, "", "5999"},     {false, "5999", 0, "", "5999"},
        {true, "579", 14, "", "589 014"},  {true, "599", 0, "0", "599 "},     {false, "579", 1234, "", "569 1234"},
        {true, " 55 ", 0, "", "56 "},
    };
    for (const auto& c : cases) {
        const QString r = QString::fromLatin1(c.report);
        const QString x = QString::fromLatin1(c.exchange);
        EXPECT_EQ(c.add ? ReportAdd(r, c.serial, x) : reportSubtract(r, c.serial, x), QString::fromLatin1(c.want))
            << c.add << " " << c.report;
    }
    bool ok = true;
    // A non-digit in the report returns it unchanged and sets ok to false.
    EXPECT_EQ(ReportAdd(QStringLiteral("5A9"), 1, QString(), &ok), QStringLiteral("5A9"));
    EXPECT_FALSE(ok);
}

TEST(ReportRules, BoxSteppingAndChords)
{
    bool ok = false;
    // The serial after the report is kept while the report steps.
    EXPECT_EQ(stepReportText(QStringLiteral("579 014"), true, false, &ok), QStringLiteral("589 014"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(stepReportText(QStringLiteral("579 014"), false, true, &ok), QStringLiteral("569 014"));
    EXPECT_EQ(stepReportText(QStringLiteral("59 NY"), true, true, &ok), QStringLiteral("59 NY"));
    // "58 NY" steps to "59 " and drops NY, while "59 NY" in the line above is left as it is.
    EXPECT_EQ(stepReportText(QStringLiteral("58 NY"), true, false, &ok), QStringLiteral("59 "));
    stepReportText(QStringLiteral("5A9 001"), true, false, &ok);
    EXPECT_FALSE(ok);

    // Digit d gives "dd9" for CW and "dd" for phone. 1 and 0 give nothing.
    const struct {
        int digit;
        bool phone;
        const char* want;
    } chords[] = {{2, false, "229"}, {3, false, "339"}, {4, true, "44"}, {5, false, "559"}, {7, false, "579"},
                  {9, true, "59"},   {1, false, ""},    {0, true, ""}};
    for (const auto& c : chords)
        EXPECT_EQ(quickReport(c.digit, c.phone), QString::fromLatin1(c.want)) << c.digit;
    // Replaces only the report part and keeps the serial after it, so 599 012 with the phone
    // report 44 gives 44 012.
    EXPECT_EQ(withQuickReport(QStringLiteral("599 012"), quickReport(4, false)), QStringLiteral("449 012"));
    EXPECT_EQ(withQuickReport(QStringLiteral("599 012"), quickReport(4, true)), QStringLiteral("44 012"));
    EXPECT_EQ(withQuickReport(QString(), QStringLiteral("579")), QStringLiteral("579"));

    // An exchange already present is kept. An empty one for SSB starts at 59 001.
    EXPECT_EQ(contestStartExchange(QStringLiteral("599 014"), QStringLiteral("CW")), QStringLiteral("599 014"));
    EXPECT_EQ(contestStartExchange(QStringLiteral("599 001"), QStringLiteral("CW")), QStringLiteral("599 001"));
    EXPECT_EQ(contestStartExchange(QString(), QStringLiteral("SSB")), QStringLiteral("59 001"));
    // USB is treated as phone, so the report loses its third digit.
    EXPECT_EQ(exchangeForMode(QStringLiteral("599 014"), QStringLiteral("usb")), QStringLiteral("59 014"));
    EXPECT_EQ(defaultReport(QStringLiteral("Phone")), QStringLiteral("59"));
    EXPECT_EQ(defaultReport(QStringLiteral("FT8")), QStringLiteral("599"));
}

} // namespace
} // namespace qv

#include "entry/RotatorLabel.h"

namespace qv {
namespace {

// Types 4 and 5 end the turn when the caption is within 5 degrees of rotateTo, measured across
// north too. 84 against 90 is one degree too far. Type 2 reports Off when the caption equals the
// tag and Toggle otherwise. Type 3 reports Toggle.
TEST(RotatorLabel, ATurnEndsWhenTheReportReachesTheBearing)
{
    using I = RotatorReport::Indication;
    const struct {
        int type;
        const char* caption;
        const char* rotateTo;
        const char* tag;
        RotatorReport want;
    } cases[] = {
        {4, "84", "90", "", {}},
        {4, "85", "90", "", {true, true, I::Keep}},
        {5, "95", "90", "", {true, true, I::Keep}},
        {4, "96", "90", "", {}},
        {4, "", "90", "", {}},
        // Across north: 357 is 5 degrees from 2, 7 and -3 too; 356 is not.
        {4, "357", "2", "", {true, true, I::Keep}},
        {5, "7", "2", "", {true, true, I::Keep}},
        {4, "-3", "2", "", {true, true, I::Keep}},
        {4, "356", "2", "", {}},
        {5, "2", "358", "", {true, true, I::Keep}},
        {2, "200", "", "200", {true, false, I::Off}},
        {2, "150", "", "200", {false, false, I::Toggle}},
        {1, "45", "", "4?", {true, false, I::Off}},
        {3, "45", "", "", {false, false, I::Toggle}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rotatorLabelChanged(c.type, QString::fromLatin1(c.caption), QString::fromLatin1(c.rotateTo),
                                      QString::fromLatin1(c.tag)),
                  c.want)
            << c.type << " " << c.caption << " " << c.tag;
}

TEST(EntryKeys, TypeAheadPicksTheEntryTheKeysName)
{
    // typeAheadPick returns the index of the entry to show, or -1 to leave the list as it is.
    const QStringList bands{"1.8", "3.5", "7", "10", "14", "18", "21", "24", "28", "50", "144", "432"};
    const QStringList modes{"CW", "CONTESTI", "SSB", "FT8", "FT4"};
    const struct {
        const QStringList* list;
        const char* shown;
        const char* typed;
        const char* picks;   // "" : the list stays
    } cases[] = {
        {&bands, "14", "1", "14"},   {&bands, "14", "14", "14"},  {&bands, "14", "144", "144"},
        {&bands, "144", "1", "144"}, {&bands, "144", "14", "14"}, {&bands, "7", "1", "1.8"},
        {&bands, "7", "18", "18"},   {&bands, "14", "4", "432"},  {&bands, "14", "9", ""},
        {&bands, "14", "1.8", "1.8"}, {&modes, "CW", "c", "CW"},  {&modes, "SSB", "c", "CW"},
        {&modes, "CW", "co", "CONTESTI"}, {&modes, "FT8", "ft", "FT8"}, {&modes, "CW", "ft4", "FT4"},
    };
    // From 14, typing "1" or "14" keeps 14, but "144" picks 144. From 7, "1" picks 1.8, the first
    // entry starting with 1. "4" picks 432, and "9" matches nothing. Modes match without regard to
    // case.
    for (const auto& c : cases) {
        const int shown = c.list->indexOf(QString::fromLatin1(c.shown));
        const int pick = typeAheadPick(*c.list, shown, QString::fromLatin1(c.typed));
        EXPECT_EQ(pick, *c.picks ? c.list->indexOf(QString::fromLatin1(c.picks)) : -1) << c.shown << " " << c.typed;
    }
    // An empty typed text never picks an entry.
    EXPECT_EQ(typeAheadPick(bands, 4, QString()), -1);
}

// A number box takes a number with one decimal sign of either kind, and anything else gives "". A
// text box uppercases the text and cuts it to maxLength, so "contestia8" with 4 becomes "CONT".
TEST(EntryKeys, KeysThatBeginNoEntryGoIntoTheBoxAsTyped)
{
    const struct {
        const char* typed;
        bool numberBox;
        int maxLength;
        const char* box;   // "": the box cannot hold them
    } cases[] = {
        {"20", true, 0, "20"},        {"14,2", true, 0, "14,2"},   {"3.55", true, 0, "3.55"},
        {".", true, 0, ""},           {"1.2.3", true, 0, ""},      {"x", true, 0, ""},
        {"cw", false, 10, "CW"},      {"olivia-16", false, 10, "OLIVIA-16"}, {"contestia8", false, 4, "CONT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textPastList(QString::fromLatin1(c.typed), c.numberBox, c.maxLength), QString::fromLatin1(c.box))
            << c.typed;
}

// Applies the callsign key rule to a whole text. It uppercases, drops whitespace, '-' and
// non-ASCII characters, keeps '/' and '?', and does not shorten long callsigns.
TEST(EntryKeys, ACallsignIsKeptAsItsKeysWouldTypeIt)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"ja1xyz", "JA1XYZ"},     {"ja1xyzja1xyz", "JA1XYZJA1XYZ"}, {" dl1abc\n", "DL1ABC"},
        {"pa/dl1abc/p", "PA/DL1ABC/P"}, {"dl1-abc", "DL1ABC"},      {"g4?bc", "G4?BC"},
        {"", ""},                 {"\xc3\xa4x1", "X1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(callsignText(QString::fromUtf8(c.given)), QString::fromLatin1(c.kept)) << c.given;
}

} // namespace
} // namespace qv
