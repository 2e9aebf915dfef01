// Locator texts and the conversions between locators and positions.

#include "callsign/Locator.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

// A locator is the first word: two field letters A to R, two digits, then optionally two subsquare
// letters A to X. Lower case is accepted and returned upper-cased; a leading space, five or seven
// characters, SR00, ZZ00 and JO01AY give nothing.
TEST(Locator, CheckValidLocatorTakesTheFirstWordInUpperCase)
{
    const TextCase cases[] = {
        {"jo01ab qth", "JO01AB"}, {"JO01", "JO01"},     {"JO01A", ""},     {"JO01ABC", ""},
        {"LOCATORS JO01", ""},    {"RR99XX", "RR99XX"}, {"SR00", ""},      {"JO01AY", ""},
        {"JOA1", ""},             {"", ""},             {" JO01", ""},     {"AA00AA rest", "AA00AA"},
        {"JO01\xC3\x9F", ""},     {"jo01ab", "JO01AB"}, {"IO9", ""},       {"ZZ00", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckValidLocator(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
}

// Words are split at characters such as '<', ',' and '/'. The first that is a locator is returned
// upper-cased, and surrounding spaces are ignored.
TEST(Locator, FindlocatorFindsTheFirstLocatorWordOfAFreeText)
{
    const TextCase cases[] = {
        {"<JO01AB>", "JO01AB"},
        {"op,JO01", "JO01"},
        {"tnx qso loc jn18eu and io91", "JN18EU"},
        {"cq/JO02", "JO02"},
        {"no locator here", ""},
        {"JO0", ""},
        {"", ""},
        {"  io91wm  ", "IO91WM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Findlocator(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

// Both results keep the case as written. Second is the last locator after the first, so in
// "<JO01>-IO91WM?KM18" it is KM18, not IO91WM.
TEST(Locator, FindTwoLocatorsGivesTheFirstAndTheLastFurtherOneAsWritten)
{
    struct Case {
        const char* input;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"JO01 jn18eu", "JO01", "jn18eu"},
        {"<JO01>-IO91WM?KM18 rest", "JO01", "KM18"},
        {"only io91", "io91", ""},
        {"JO01<>JO02", "JO01", "JO02"},
        {"nothing", "", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        const LocatorPair p = FindTwoLocators(QString::fromUtf8(c.input));
        EXPECT_EQ(p.First, QString::fromUtf8(c.first)) << c.input;
        EXPECT_EQ(p.Second, QString::fromUtf8(c.second)) << c.input;
    }
}

// Only upper-case 4- or 6-character locators convert, to the centre of the square or subsquare.
// For JO01: J (9) gives 9*20-180 = 0° longitude, the digit 0 adds 0*2, and half the 2° square adds
// 1, giving 1.0. O (14) gives 14*10-90 = 50° latitude, the digit 1 adds 1, and half the 1° square
// adds 0.5, giving 51.5. A failed conversion returns false, with both outputs equal to 0.
TEST(Locator, LocatorToPositionGivesTheCentre)
{
    struct Case {
        const char* locator;
        bool ok;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"JO01", true, 51.5, 1.0},
        {"IO91LL", true, 51.479166666666664, -1.0416666666666667},
        {"AA00AA", true, -89.979166666666671, -179.95833333333334},
        {"RR99XX", true, 89.979166666666671, 179.95833333333334},
        {"jo01", false, 0, 0},
        {"JO01A", false, 0, 0},
        {"SA00", false, 0, 0},
        {"JO01AY", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        double lat = 0, lon = 0;
        EXPECT_EQ(LocatorToPosition(QString::fromUtf8(c.locator), lat, lon), c.ok) << c.locator;
        EXPECT_NEAR(lat, c.latitude, 1e-12) << c.locator;
        EXPECT_NEAR(lon, c.longitude, 1e-12) << c.locator;
    }
}

// Lower case is accepted, and a four-character locator is padded with LL, so "io91" gives the
// IO91LL centre. Anything that is no locator gives (0, 0).
TEST(Locator, LocatorToLatLongPadsWithLLAndReadsNoLocatorAsZero)
{
    struct Case {
        const char* locator;
        double latitude;
        double longitude;
    };
    const Case cases[] = {
        {"io91", 51.479166666666664, -1.0416666666666667}, // IO91LL
        {"JN18EU", 48.854166666666664, 2.375},
        {"", 0, 0},
        {"JO0", 0, 0},
        {"ZZ99", 0, 0},
    };
    for (const auto& c : cases) {
        const auto [lat, lon] = LocatorToLatLong(QString::fromUtf8(c.locator));
        EXPECT_NEAR(lat, c.latitude, 1e-12) << c.locator;
        EXPECT_NEAR(lon, c.longitude, 1e-12) << c.locator;
    }
}

// Positions at or past the edges are held inside the grid, so no letter goes past R or X and no
// digit past 9. NaN gives an empty text.
TEST(Locator, PositionToLocatorKeepsTheEdgesInsideTheGrid)
{
    struct Case {
        double latitude;
        double longitude;
        const char* expected;
    };
    const Case cases[] = {
        {51.479, -1.04, "IO91LL"},
        {48.854166, 2.375, "JN18EU"},
        {0, 0, "JJ00AA"},
        {-90, -180, "AA00AA"},
        {90, 180, "RR99XX"},    // never a field letter past R
        {10, 180, "RK90XA"},
        {90, 0, "JR09AX"},
        {-33.87, 151.21, "QF56OD"},
        {95, 190, "RR99XX"},    // beyond the globe: held at its edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(PositionToLocator(c.latitude, c.longitude), QString::fromUtf8(c.expected))
            << c.latitude << "," << c.longitude;
    EXPECT_EQ(PositionToLocator(std::nan(""), 0), QString());
}

// The field's second letter steps by 3 (A, D, G, J, M, P: 6 values). The second digit and the
// second subsquare letter mirror the first ones, so every value of each position still appears.
TEST(Locator, EveryLocatorComesBackFromItsCentre)
{
    // Each field, each square digit and each subsquare letter at least once.
    int checked = 0;
    for (char f1 = 'A'; f1 <= 'R'; ++f1)
        for (char f2 = 'A'; f2 <= 'R'; f2 += 3)
            for (char d = '0'; d <= '9'; ++d)
                for (char s = 'A'; s <= 'X'; ++s) {
                    const QString loc = QString() + QChar(f1) + QChar(f2) + QChar(d)
                        + QChar('9' - (d - '0')) + QChar(s) + QChar('X' - (s - 'A'));
                    double lat = 0, lon = 0;
                    ASSERT_TRUE(LocatorToPosition(loc, lat, lon)) << loc.toStdString();
                    ASSERT_EQ(PositionToLocator(lat, lon), loc);
                    ++checked;
                }
    EXPECT_EQ(checked, 18 * 6 * 10 * 24);
}

// FloatMod(7.5, 2) keeps the fraction: 7.5 - 3*2 = 1.5.
TEST(Locator, FloatModIsTheFractionalRemainder)
{
    EXPECT_NEAR(FloatMod(25, 20), 5, 1e-12);
    EXPECT_NEAR(FloatMod(7.5, 2), 1.5, 1e-12);
    EXPECT_EQ(FloatMod(0, 2), 0);
}

// Exactly two letters of either case convert to a square; anything else, letters outside A to Z
// included, gives an empty text.
TEST(Locator, ConvertLocatorTurnsAnOldQthLocatorIntoASquare)
{
    const TextCase cases[] = {
        {"AA", "JN00"}, {"ZZ", "IP95"}, {"aa", "JN00"}, {"", ""}, {"A", ""},
        {"\xE2\x82\xAC\xE2\x82\xAC", ""}, // far outside the letters: no square
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertLocator(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

// Only a single ASCII digit or a single upper-case letter passes. The Arabic-Indic three is
// refused, though Unicode counts it as a digit.
TEST(Locator, CharacterTestsTakeExactlyOneCharacter)
{
    EXPECT_TRUE(IsDigitChar(QStringLiteral("7")));
    EXPECT_FALSE(IsDigitChar(QStringLiteral("77")));
    EXPECT_FALSE(IsDigitChar(QString()));
    EXPECT_FALSE(IsDigitChar(QStringLiteral("\u0663"))); // Arabic-Indic three
    EXPECT_TRUE(IsLetterChar(QStringLiteral("Q")));
    EXPECT_FALSE(IsLetterChar(QStringLiteral("q")));
    EXPECT_FALSE(IsLetterChar(QStringLiteral("AB")));
}

} // namespace
