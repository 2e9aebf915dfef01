// A date typed into the search panel's date boxes: the log page's own form
// first, then the forms every operator knows.
#include "entry/search/SearchPanelQueries.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

TEST(TypedDate, ReadsTheLogPagesFormFirstThenTheCommonForms)
{
    const struct {
        const char* typed;
        const char* shownFormat; // the operator's log date format; empty: the system's
        QDate expected;          // invalid: no date
    } cases[] = {
        {"17 Dec 2026", "", QDate(2026, 12, 17)},          // as the log page shows it by default
        {" 2026-12-17 ", "", QDate(2026, 12, 17)},
        {"12/14/2026", "", QDate(2026, 12, 14)},
        {"17-Dec-2026", "", QDate(2026, 12, 17)},
        {"Dec 17, 2026", "", QDate(2026, 12, 17)},
        {"17 December 2026", "", QDate(2026, 12, 17)},
        {"11/12/2026", "DD/MM/YYYY", QDate(2026, 12, 11)}, // the shown order wins over the US order
        {"11/12/2026", "", QDate(2026, 11, 12)},
        {"11/12/26", "DD/MM/YY", QDate(2026, 12, 11)},
        {"17 Dex 2026", "", QDate()},
        {"31/02/2024", "", QDate()},
        {"2026-02-30", "", QDate()},
        {"yesterday", "", QDate()},
    };
    for (const auto& c : cases) {
        const std::optional<QDate> read = readTypedDate(QString::fromLatin1(c.typed), QString::fromLatin1(c.shownFormat));
        if (c.expected.isValid()) {
            ASSERT_TRUE(read.has_value()) << c.typed << " as " << c.shownFormat;
            EXPECT_EQ(*read, c.expected) << c.typed << " as " << c.shownFormat;
        } else {
            EXPECT_FALSE(read.has_value()) << c.typed;
        }
    }
}

} // namespace
} // namespace qv::test
