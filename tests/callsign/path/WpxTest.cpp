// WPX prefixes and base calls.

#include "callsign/Wpx.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// A callsign and the text the function must return for it; an empty expected text means none.
struct Case {
    const char* callsign;
    const char* expected;
};

TEST(Wpx, PrefixTable)
{
    // A trailing area digit replaces the prefix's digit (W1ZZ/4 gives W4, S51ZZ/2 gives S52), and
    // /MM, /AM and /N give their own prefix with 0. Other designator endings are dropped, and
    // letter case is kept (g4zz/p gives g4).
    const Case cases[] = {
        // the worked examples
        {"G4ZZ", "G4"}, {"5B4ZZ", "5B4"}, {"VP2EZZ", "VP2"}, {"3DA0ZZ", "3DA0"}, {"RAEM", "RA0"},
        {"KH6/W1ZZ", "KH6"}, {"W1ZZ/KH6", "KH6"}, {"G4ZZ/P", "G4"}, {"W1ZZ/4", "W4"},
        {"S51ZZ/2", "S52"},
        // no prefix
        {"CQ", ""}, {"cq", ""}, {"TEST", ""}, {"test1", ""}, {"G4?Z", ""}, {"G4", ""}, {"", ""},
        // operating designators
        {"G4ZZ/MM", "MM0"}, {"G4ZZ/AM", "AM0"}, {"G4ZZ/N", "N0"}, {"G4ZZ/M", "G4"},
        {"G4ZZ/QRP", "G4"}, {"G4ZZ/QRPP", "G4"}, {"G4ZZ/JOTA", "G4"}, {"G4ZZ/LH", "G4"},
        {"G4ZZ/YL", "G4"}, {"G4ZZ/P/QRP", "G4"}, {"G4ZZ/M/LGT", "G4"}, {"G4ZZ/P3", "G3"},
        {"g4zz/p", "g4"},
        // endings after endings: removed until none is left
        {"DL1ZZ/QRP/ANT", "DL1"}, {"G4ZZ/ANT/QRP", "G4"}, {"G4ZZ/QRP/P", "G4"}, {"DL1ZZ/LH/QRP/A", "DL1"},
        {"W1ZZ/QRP/4", "W4"},
        // French and Tunisian /Pnn
        {"F5ZZ/P75", "F5"}, {"TU5ZZ/P12", "TU5"}, {"DL1ZZ/P75", "P75"},
        // call areas and slashes
        {"RAEM/3", "RA0"}, {"W1ZZ/14", "W1"}, {"EA8/DL1ZZ/P", "EA8"}, {"VK9/XE1ZZ", "VK9"},
        {"4X4ZZ", "4X4"}, {"OH2ABC", "OH2"}, {"DL10ZZ", "DL10"}, {"2E0ZZZ", "2E0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WPX(QString::fromUtf8(c.callsign)), QString::fromUtf8(c.expected)) << c.callsign;
}

TEST(Wpx, BaseCallTable)
{
    // With wildcards off and the third flag on, one slash-separated part is chosen. A leading
    // slash leaves the text whole, and empty stays empty.
    const Case cases[] = {
        {"EA8/DL1ZZ/P", "DL1ZZ"}, {"DL1ZZ/EA8", "DL1ZZ"}, {"AB/CD", "AB"}, {"DL1ZZ", "DL1ZZ"},
        {"/DL1ZZ", "/DL1ZZ"},     {"DL1ZZ/P", "DL1ZZ"},   {"", ""},       {"W1ZZ/KH6/M", "KH6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBaseCall(QString::fromUtf8(c.callsign), false, true), QString::fromUtf8(c.expected))
            << c.callsign;
}

TEST(Wpx, BaseCallWildCards)
{
    // The first flag wraps the base call in asterisks only when the second flag is also on. With
    // the first on and the second off the call comes back unchanged, and with both off the plain
    // base call is returned.
    const QString call = QStringLiteral("EA8/DL1ZZ/P");
    EXPECT_EQ(GetBaseCall(call, true, true), QStringLiteral("*DL1ZZ*"));
    EXPECT_EQ(GetBaseCall(call, true, false), call);
    EXPECT_EQ(GetBaseCall(call, false, false), QStringLiteral("DL1ZZ"));
}

} // namespace
