// What each register's count makes of a QSO's QSL-received text: the flags its
// update reads, and the marks a slot then holds.
#include "awards/updates/CardCount.h"

#include <gtest/gtest.h>

using namespace qv;

TEST(CardCount, EachRegisterKindReadsTheQslTextAsItsUpdateDoes)
{
    // Each case gives a register kind, the QSL-received text, the flags countedConfirmFlags must
    // return and the two marks slotConfirmationOf must make of them. For example, "BV 01/03/24"
    // gives 3 under CardAndLotw with both marks set, while under LotwOnlyIgnored the same 3 sets
    // only the first mark.
    struct Case {
        CardCount how;
        const char* qslIn;
        int flags;
        bool confirmed;
        bool eConfirmed;
    } const cases[] = {
        {CardCount::CardAndLotw, "", 0, false, false},
        {CardCount::CardAndLotw, "B 01/03/24", 1, true, false},
        {CardCount::CardAndLotw, "V 01/03/24", 2, false, true},
        {CardCount::CardAndLotw, "BV 01/03/24", 3, true, true},
        {CardCount::CardAndLotw, "E 01/03/24", 0, false, false},
        {CardCount::LotwConfirms, "V 01/03/24", 2, true, false},
        {CardCount::LotwConfirms, "D", 1, true, false},
        {CardCount::LotwOnlyIgnored, "V 01/03/24", 0, false, false},
        {CardCount::LotwOnlyIgnored, "BV 01/03/24", 3, true, false},
        {CardCount::CardOnly, "V 01/03/24", 0, false, false},
        {CardCount::CardOnly, "DV 01/03/24", 1, true, false},
        {CardCount::None, "B 01/03/24", 0, false, false},
    };
    for (const Case& c : cases) {
        // The kind is traced as its integer so a failing case names both inputs.
        SCOPED_TRACE(std::string(c.qslIn) + " as kind " + std::to_string(int(c.how)));
        const int flags = countedConfirmFlags(c.how, QString::fromLatin1(c.qslIn));
        EXPECT_EQ(flags, c.flags);
        // The braced expected value is parenthesised so the macro does not split it at its comma.
        EXPECT_EQ(slotConfirmationOf(c.how, flags), (SlotConfirmation{c.confirmed, c.eConfirmed}));
    }
}
