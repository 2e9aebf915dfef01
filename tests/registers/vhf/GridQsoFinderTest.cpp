// Find QSO in Log: the row's QSO by callsign, date, locator in Remarks, band
// and mode, then without band and mode.
#include "../../support/TempProgramFolder.h"

#include "platform/db/Database.h"
#include "registers/vhf/GridQsoFinder.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

class GridQsoFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        log_ = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/LOG.TPL"), folder_.file(QStringLiteral("t.LOG")));
        log_->exec(QStringLiteral("CREATE TABLE G4ABC (Callsign VARCHAR(15), \"Date\" DATETIME, Band SINGLE, Mode VARCHAR(10),"
                                  " Remarks VARCHAR(64), QSONo INTEGER)"));
        log_->exec(QStringLiteral("INSERT INTO G4ABC VALUES ('DL1ABC', '2024-05-01', 144.3, 'FT8', 'JO62 loud', 1),"
                                  " ('DL1ABC', '2024-05-02', 144, 'CW', 'jo62', 2),"
                                  " ('DL1ABC', '2024-05-03', 144, 'CW', '', 3),"
                                  " ('DL1ABC', '2024-06-03', 144, 'CW', 'JO62', 4)"));
    }
    qlonglong find(const char* date, double band, const char* mode) const
    {
        return findGridQso(*log_, QStringLiteral("G4ABC"),
                           {QStringLiteral("DL1ABC"), QDate::fromString(QString::fromLatin1(date), Qt::ISODate),
                            QStringLiteral("JO62"), band, QString::fromLatin1(mode)});
    }
    TempProgramFolder folder_;
    DatabasePtr log_;
};

TEST_F(GridQsoFind, ExactFirstThenByCallDateAndRemarks)
{
    EXPECT_EQ(find("2024-05-02", 144, "CW"), 2);
    // Off the band start and in a data mode: found by the second search.
    EXPECT_EQ(find("2024-05-01", 144, "FT8 "), 1);
    // Remarks without the locator: not found.
    EXPECT_EQ(find("2024-05-03", 144, "CW"), -1);
    // The date decides, whatever the day and month are.
    EXPECT_EQ(find("2024-03-06", 144, "CW"), -1);
    EXPECT_EQ(find("2024-06-03", 144, "CW"), 4);
    EXPECT_EQ(findGridQso(*log_, QStringLiteral("NOLOG"), {QStringLiteral("DL1ABC"), QDate(2024, 5, 2), "JO62", 144, "CW"}), -1);
}

} // namespace
} // namespace qv::test
