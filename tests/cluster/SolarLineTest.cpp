/*
 * Checks how WWV and WCY solar report lines are read into flux, A and K numbers, remarks and a
 * caption, and how SolarRepeatGuard tells a fresh report from a repeat. Each table case names the
 * parser to use and the values it must give; a case with no caption leaves the caption unchecked.
 */
#include "cluster/spots/SolarLine.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(SolarLine, WwvAndWcyValues)
{
    // One row per line: which parser reads it, the three numbers expected, the remarks and the
    // caption, or nullptr when the caption is not compared.
    const struct {
        bool wcy;
        const char* line;
        int sfi, a, k;
        const char* remarks;
        const char* caption;
    } cases[] = {
        {false, "WWV de Q9XYZ <18>:   SFI=70, A=5, K=1, No Storms -> No Storms", 70, 5, 1,
         "No Storms -> No Storms", "SFI=70, A=5, K=1, No Storms -> No Storms"},
        {true, "WCY de Q9XYZ-1 <10> : K=4 expK=3 A=15 R=26 SFI=82 SA=qui GMF=qui Au=no", 82, 15, 4,
         "SA=qui GMF=qui Au=no", "K=4 expK=3 A=15 R=26 SFI=82 SA=qui GMF=qui Au=no"},
        // Two commas only: K is not read and its token stays, blank and all.
        {false, "WWV de Q9XYZ <18>: SFI=70, A=5, K=1", 70, 5, 0, " K=1", "SFI=70, A=5, K=1"},
        {false, "WWV de Q9XYZ <18>: SFI=7, A=5, K=1, x", 0, 5, 1, "x", "SFI=7, A=5, K=1, x"},
        {false, "WWV de Q9XYZ <18>: SFI=170, A=105, K=12, minor storms expected over the next twelve hours",
         170, 105, 12, "minor storms expected over the", nullptr},
        {false, "WWV de Q9XYZ <18>: nothing useful", 0, 0, 0, "nothing useful", nullptr},
        {true, "WCY de Q9XYZ <10> : K=4", 0, 0, 0, "K=4", nullptr},
    };
    // The remarks of the 170/105/12 case are cut to 30 characters, ending at "over the". A flux of
    // 7 is expected to read as 0, while A and K still read.
    for (const auto& c : cases) {
        const auto r = c.wcy ? parseWcyLine(c.line) : parseWwvLine(c.line);
        // Every line here, even one without numbers, must still give a result; only the other
        // fields may come back zero.
        ASSERT_TRUE(r) << c.line;
        EXPECT_EQ(r->sfi, c.sfi) << c.line;
        EXPECT_EQ(r->aIndex, c.a) << c.line;
        EXPECT_EQ(r->kIndex, c.k) << c.line;
        EXPECT_EQ(r->remarks, QString::fromLatin1(c.remarks)) << c.line;
        if (c.caption) {
            EXPECT_EQ(r->captionText, QString::fromLatin1(c.caption));
        }
    }
    // A spot line is not a WWV report, so no result comes back.
    EXPECT_FALSE(parseWwvLine("DX de Q1ABC: 7005.0 Q9XYZ"));
}

TEST(SolarLine, RepeatGuardIgnoresOnlyTheLastOfItsKind)
{
    // The guard remembers one line per kind; the comparison ignores case.
    SolarRepeatGuard g;
    EXPECT_TRUE(g.isNew(false, "WWV de A: SFI=70"));
    EXPECT_FALSE(g.isNew(false, "wwv de a: sfi=70"));
    EXPECT_TRUE(g.isNew(true, "WWV de A: SFI=70")) << "kinds are kept apart";
    // A different line replaces the remembered one, so the first line counts as new again on the
    // next call.
    EXPECT_TRUE(g.isNew(false, "WWV de A: SFI=71"));
    EXPECT_TRUE(g.isNew(false, "WWV de A: SFI=70"));
}
