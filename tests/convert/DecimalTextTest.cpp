/*
 * Checks the decimal-text helpers under both the C and German default locales, so every
 * expectation must hold whichever decimal separator the locale uses. The tables cover comma and
 * dot rewriting, strict reading with either separator, a leading-number read that stops at the
 * first character it cannot use, half-to-even rounding and dot-formatted output.
 */
#include "convert/DecimalText.h"

#include "LocaleParam.h"

using namespace qv;

namespace {

class DecimalText : public qv::test::LocaleTest {};
QV_LOCALE_SUITE(DecimalText);

TEST_P(DecimalText, CommaAndDotRewrites)
{
    const struct {
        const char* in;
        const char* all;
        const char* first;
        const char* secondDot;
    } cases[] = {
        {"14,025", "14.025", "14.025", "14,025"},
        {"1,2,3", "1.2.3", "1.2,3", "1,2,3"},
        {"14.025.5", "14.025.5", "14.025.5", "14.0255"},
        {"1.2.3.4", "1.2.3.4", "1.2.3.4", "1.23.4"},
        {"", "", "", ""},
        {"abc", "abc", "abc", "abc"},
    };
    for (const auto& c : cases) {
        const QString in = QString::fromLatin1(c.in);
        EXPECT_EQ(CommaToDot(in), QString::fromLatin1(c.all)) << c.in;
        EXPECT_EQ(FirstCommaToDot(in), QString::fromLatin1(c.first)) << c.in;
        EXPECT_EQ(RemoveSecondDot(in), QString::fromLatin1(c.secondDot)) << c.in;
    }
}

TEST_P(DecimalText, ReadsNumbersWithEitherSeparator)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"14.025", true, 14.025}, {"14,025", true, 14.025}, {" 001 ", true, 1}, {"-5", true, -5},
        {",5", true, 0.5}, {"1.2.3", false, 0}, {"1,2.3", false, 0}, {"", false, 0}, {"-", false, 0},
        {"12a", false, 0}, {"1e5", false, 0}, {"NY", false, 0}, {"+7.5", true, 7.5}, {"5.", true, 5},
        {"-0,125", true, -0.125}, {"+", false, 0}, {".", false, 0},
    };
    for (const auto& c : cases) {
        const auto v = ReadDecimal(QString::fromLatin1(c.text));
        EXPECT_EQ(v.has_value(), c.ok) << c.text;
        // Checking v as well keeps a failed has_value expectation from dereferencing an empty
        // optional.
        if (v && c.ok) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
}

TEST_P(DecimalText, LeadingNumberReadsLikeVal)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("2a00")), 2);
    // Blanks between digits are skipped, so "1 2 3" reads as 123, while a comma ends the number,
    // so "12,5" reads as 12.
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("1 2 3")), 123);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("12.5x")), 12.5);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("12,5")), 12);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("1E3")), 1000);
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("x1")), 0);
    EXPECT_DOUBLE_EQ(LeadingNumber(QString()), 0);
    EXPECT_GT(LeadingNumber(QStringLiteral("1e999")), 2359);
}

TEST_P(DecimalText, RoundsHalvesToEven)
{
    // Exact halves go to the even neighbour, so 2.5 gives 2 and -1.5 gives -2; values just off the
    // half round normally.
    const double cases[][2] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEven(c[0]), c[1]) << c[0];
}

TEST_P(DecimalText, PointDecimalIgnoresTheLocale)
{
    EXPECT_EQ(PointDecimal(14.2), QStringLiteral("14.2"));
    EXPECT_EQ(PointDecimal(0.136), QStringLiteral("0.136"));
    EXPECT_EQ(PointDecimal(500000), QStringLiteral("500000"));
    // The widened float keeps its binary error, and it is printed to fifteen significant digits
    // with a dot.
    EXPECT_EQ(PointDecimal(static_cast<double>(14.2f)), QStringLiteral("14.1999998092651"));
}

// Not parameterised, because it sets the default locale itself and restores C so later tests start
// alike.
TEST(DecimalTextLocale, UsesDecimalPointFollowsTheLocale)
{
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(UsesDecimalPoint());
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_FALSE(UsesDecimalPoint());
    QLocale::setDefault(QLocale::c());
}

} // namespace
