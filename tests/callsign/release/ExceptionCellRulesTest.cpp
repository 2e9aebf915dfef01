// The rules the prefix manager's manual editor applies to a changed cell of
// UserCallsigns before it is stored.
#include "callsign/release/ExceptionCellRules.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// restore means the edit is refused and the old cell value goes back, so stored is then not
// checked. setsLength is expected only for accepted PX edits.
struct CellCase {
    const char* field;
    const char* typed;
    bool restore;
    QVariant stored;
    bool setsLength;
};

TEST(ExceptionCellRules, EachFieldTakesRestoresOrMendsAsItsRuleSays)
{
    // PX is trimmed and upper-cased up to 15 characters; 16 are refused. Dates are read in ISO or
    // day/month/year form and stored as ISO, with DelDate gaining seconds. Country is title-cased,
    // and Continent is trimmed but keeps its case. Status is upper-cased from a fixed set. Code
    // and TimeOffset fall back to 0 on text, while ITUZ refuses text and clears on empty. PLen
    // cannot be typed, and Remarks keep their blanks.
    const CellCase cases[] = {
        {"PX", " ab ", false, QStringLiteral("AB"), true},
        {"px", "k1abc/p", false, QStringLiteral("K1ABC/P"), true},
        {"PX", "", true, {}, false},
        {"PX", "   ", true, {}, false},
        {"PX", "ABCDEFGHIJKLMNO", false, QStringLiteral("ABCDEFGHIJKLMNO"), true},
        {"PX", "ABCDEFGHIJKLMNOP", true, {}, false},
        {"Date", "2024-01-31", false, QStringLiteral("2024-01-31"), false},
        {"Date", "31/01/2024", false, QStringLiteral("2024-01-31"), false},
        {"DelDate", "31/01/2024 23:59:59", false, QStringLiteral("2024-01-31 23:59:59"), false},
        {"DelDate", "2024-01-31 12:00", false, QStringLiteral("2024-01-31 12:00:00"), false},
        {"Date", "2020-13-45", true, {}, false},
        {"Date", "", true, {}, false},
        {"DelDate", "abc", true, {}, false},
        {"Country", "  new zealand ", false, QStringLiteral("New Zealand"), false},
        {"Country", "GUINEA-BISSAU", false, QStringLiteral("Guinea-Bissau"), false},
        {"Continent", "eu", false, QStringLiteral("eu"), false},
        {"Continent", " OC ", false, QStringLiteral("OC"), false},
        {"Continent", "XX", true, {}, false},
        {"Status", "not valid", false, QStringLiteral("NOT VALID"), false},
        {"Status", "dxcc", false, QStringLiteral("DXCC"), false},
        {"Status", "WAE", true, {}, false},
        {"Position", "IO92", false, QStringLiteral("IO92"), false},
        {"Position", "IO92gs", false, QStringLiteral("IO92gs"), false},
        {"Position", "IO9", true, {}, false},
        {"Code", "291", false, qlonglong(291), false},
        {"Code", "", false, 0, false},
        {"Code", "x", false, 0, false},
        {"PLen", "5", true, {}, false},
        {"TimeOffset", "-5.5", false, -5.5, false},
        {"TimeOffset", "abc", false, 0, false},
        {"CQZ", "14", false, 14, false},
        {"ITUZ", "", false, QVariant(), false},
        {"ITUZ", "abc", true, {}, false},
        {"Remarks", "  as typed ", false, QStringLiteral("  as typed "), false},
        {"Map", "", false, QString(), false},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <" + c.typed + ">");
        // Field names match regardless of case, as px shows.
        const ExceptionCellEdit e = checkExceptionCell(QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
        EXPECT_EQ(e.restore, c.restore);
        EXPECT_EQ(e.setsLength, c.setsLength);
        if (!c.restore) {
            // Compared by null-ness and text, so 291 held as qlonglong and as another integer type
            // count as equal.
            EXPECT_EQ(e.value.isNull(), c.stored.isNull());
            EXPECT_EQ(e.value.toString(), c.stored.toString());
        }
    }
}

} // namespace
