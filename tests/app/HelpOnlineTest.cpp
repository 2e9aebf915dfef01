// Help~Online shows the help site's start page from the address the settings
// name (here a loopback address); without a browser the operator is told.
#include "SeededLog.h"

using namespace qv;

namespace {
const test::SeedQso kHelpLog[] = {{"G3ABC", "2024-01-01", "1200", 14.0, "CW", ""}};
class HelpOnline : public test::SeededLogTest {};
} // namespace

TEST_F(HelpOnline, TheStartPageComesFromTheHelpBaseAddress)
{
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "HelpBaseAddress", "http:\\\\127.0.0.1:8080\\help\\"}}, kHelpLog));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuHelpOnline"));
    // The offscreen test platform has no desktop browser: the operator reads the address.
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("NO WEB BROWSER")));
    EXPECT_TRUE(prompter_->shown().back().text.contains(QStringLiteral("http://127.0.0.1:8080/help/default.aspx")))
        << prompter_->shown().back().text.toStdString();
}
