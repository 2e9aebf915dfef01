/*
 * Tests the text exports' helper functions, each called directly on small inputs. Delimited lines
 * quote every field. PageCallsign accepts a callsign for an HTML page or returns empty.
 * HtmlListEntry and SplitHtmlTemplate build the page's callsign list and its template pieces.
 */
#include "exchange/TextExport.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(TextExport, DelimitedLinesQuoteEveryFieldAndDoubleInnerQuotes)
{
    // Sixteen fields, but only fields 0 to 14 are written: 15 quoted fields give the 14 separators
    // counted below.
    LogRow row(16);
    row[0] = QStringLiteral("DL1AB");
    row[9] = QStringLiteral("said \"hi\"");
    row[15] = 7; // QSONo is not written
    const QString line = DelimitedTextLine(row, QStringLiteral(";"));
    EXPECT_TRUE(line.startsWith(QStringLiteral("\"DL1AB\";\"\";")));
    EXPECT_TRUE(line.contains(QStringLiteral(";\"said \"\"hi\"\"\";")));
    // The last written field (14) is empty, so the line ends with an empty quoted field and CRLF.
    EXPECT_TRUE(line.endsWith(QStringLiteral("\"\"\r\n")));
    EXPECT_EQ(line.count(QLatin1Char(';')), 14);
    EXPECT_FALSE(line.contains(QLatin1Char('7')));
}

// PageCallsign uppercases a usable callsign and returns empty for CQ, test, an empty value, a null
// QVariant or any call holding <, quotes, * or a space.
TEST(TextExport, PageCallsignsAreSafeForScriptAndPage)
{
    const struct {
        const char* call;
        const char* shown;
    } cases[] = {
        {"dl1ab", "DL1AB"}, {"G3ABC/P", "G3ABC/P"}, {"CQ", ""}, {"test", ""}, {"", ""},
        {"<script>", ""},   {"K1'A", ""},           {"K1\"A", ""}, {"K1*A", ""}, {"K1 A", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageCallsign(QString::fromLatin1(c.call)), QLatin1String(c.shown)) << c.call;
    EXPECT_EQ(PageCallsign(QVariant()), QString());
}

TEST(TextExport, ListEntriesAndTemplateParts)
{
    // With "," the delimiter only follows the entry, while "<BR>" (next line) goes both before and
    // after it.
    EXPECT_EQ(HtmlListEntry(QStringLiteral("DL1AB"), true, QStringLiteral(",")), QStringLiteral("'DL1AB',"));
    EXPECT_EQ(HtmlListEntry(QStringLiteral("DL1AB"), false, QStringLiteral(",")), QStringLiteral("DL1AB,"));
    EXPECT_EQ(HtmlListEntry(QStringLiteral("DL1AB"), false, QStringLiteral("<BR>")), QStringLiteral("<BR>DL1AB<BR>"));
    // A callsign left out still gets its leading delimiter.
    EXPECT_EQ(HtmlListEntry(QStringLiteral("CQ"), false, QStringLiteral("<BR>")), QStringLiteral("<BR>"));
    EXPECT_EQ(HtmlListEntry(QStringLiteral("<script>"), true, QStringLiteral(",")), QString());

    HtmlTemplateParts p;
    // The mark is matched without regard to case. The tail runs to the second mark, drops " c" and
    // turns "Search My Log" into a heading with the given callsign.
    ASSERT_TRUE(SplitHtmlTemplate(QStringLiteral("a//split file here b Search My Log //SPLIT FILE HERE c"),
                                  QStringLiteral("G4ABC"), p));
    EXPECT_EQ(p.head, QStringLiteral("a"));
    EXPECT_EQ(p.tail, QStringLiteral(" b SEARCH THE LOG OF G4ABC "));
    EXPECT_FALSE(SplitHtmlTemplate(QStringLiteral("no mark"), QString(), p));
}

} // namespace
