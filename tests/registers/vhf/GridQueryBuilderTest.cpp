// The query frame's text from its three terms.
#include "registers/vhf/GridQueryBuilder.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// One row of the table below: up to three terms, the joiners put before the second and third term,
// and the full query text expected, where an empty text means no query is built at all.
struct QueryCase {
    const char* name;
    GridQueryTerm t1, t2, t3;
    const char* joiner2;
    const char* joiner3;
    const char* sql;
};

// The cases show the rules: the first term's field is the ORDER BY column; a value starting with
// <, > or = keeps that operator, and any other value gets LIKE; dates are wrapped in #; a single
// quote in a value is doubled; the third term is dropped when the second has no value; an empty
// first value gives no query.
TEST(GridQueryBuilder, TermsQuotesOperatorsAndOrder)
{
    const QueryCase cases[] = {
        {"date before", {"Date", "<01/06/2024"}, {}, {}, " AND ", " AND ",
         "Select * FROM Worked WHERE Date < #01/06/2024# ORDER BY Date"},
        {"callsign pattern", {"Callsign", "G4*"}, {}, {}, " AND ", " AND ",
         "Select * FROM Worked WHERE Callsign LIKE 'G4*' ORDER BY Callsign"},
        {"band and mode", {"Locator", "JO*"}, {"Band", ">50"}, {"Mode", "CW"}, " AND ", " OR ",
         "Select * FROM Worked WHERE Locator LIKE 'JO*' AND Band > 50 OR Mode LIKE 'CW' ORDER BY Locator"},
        {"third ignored without second", {"Locator", "JO01"}, {"Band", ""}, {"Mode", "CW"}, " AND ", " AND ",
         "Select * FROM Worked WHERE Locator LIKE 'JO01' ORDER BY Locator"},
        {"confirmed unquoted first, quoted after", {"Confirmed", "=Yes"}, {"Confirmed", "Yes"}, {}, " OR ", " AND ",
         "Select * FROM Worked WHERE Confirmed = Yes OR Confirmed LIKE 'Yes' ORDER BY Confirmed"},
        {"quote doubled", {"Callsign", "O'BRIEN"}, {}, {}, " AND ", " AND ",
         "Select * FROM Worked WHERE Callsign LIKE 'O''BRIEN' ORDER BY Callsign"},
        {"empty first value", {"Locator", ""}, {"Band", "144"}, {}, " AND ", " AND ", ""},
    };
    // SCOPED_TRACE tags each failure with the case name, so one failing case does not hide which
    // it was.
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildGridQuery(c.t1, c.t2, c.t3, QString::fromLatin1(c.joiner2), QString::fromLatin1(c.joiner3)),
                  QString::fromLatin1(c.sql));
    }
}

// The quote depends on the field name, whatever its case ("date" gives #, "BAND" gives none), and
// for Confirmed also on the term's position: none as term 1, a single quote as term 2.
TEST(GridQueryBuilder, QuoteByFieldAndList)
{
    EXPECT_EQ(gridQueryQuote(QStringLiteral("date"), 2), QStringLiteral("#"));
    EXPECT_EQ(gridQueryQuote(QStringLiteral("BAND"), 3), QString());
    EXPECT_EQ(gridQueryQuote(QStringLiteral("Confirmed"), 1), QString());
    EXPECT_EQ(gridQueryQuote(QStringLiteral("Confirmed"), 2), QStringLiteral("'"));
    EXPECT_EQ(gridQueryQuote(QStringLiteral("Prop"), 1), QStringLiteral("'"));
}

} // namespace
} // namespace qv
