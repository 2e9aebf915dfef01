// Every export and the import ask the log's rule of a QSO, and the rule knows a
// mode from the program-wide mode table, which the entry window's load fills
// from the shipped Data/modes.txt. Each test of this program starts with that
// table, whichever test ran before it in the same process.
#include "convert/ModeTable.h"

#include <gtest/gtest.h>

namespace {

class ShippedModeTable : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        qv::ModeTable& table = qv::ModeTable::instance();
        table.clear();
        if (!table.load(QStringLiteral(QV_SEED_DIR "/Data/modes.txt")))
            ADD_FAILURE() << "the shipped mode table could not be read";
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ShippedModeTable);
    return true;
}();

} // namespace
