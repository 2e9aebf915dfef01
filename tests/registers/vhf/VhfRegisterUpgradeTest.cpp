// An older grid-square register is brought to the present layout with its rows.
#include "VhfRegisterFixture.h"

#include "awards/AwardRegister.h"
#include "awards/GridAwardUpdate.h"

namespace qv::test {
namespace {

// Builds older register layouts by hand and checks how opening brings them to the present one.
class VhfUpgrade : public ::testing::Test {
protected:
    TempProgramFolder folder_;
    // path_ is initialised from folder_, which works because folder_ is declared first and so
    // constructed first.
    QString path_ = folder_.file(QStringLiteral("VHF.MDB"));
    // Reads nine columns in rowid order, joining each row with commas and the rows with ';'. NULL
    // and empty text both come out empty.
    QString dump(Database& db) const
    {
        QStringList out;
        QSqlQuery q = db.exec(QStringLiteral("SELECT Locator, Callsign, \"Date\", Band, Mode, Prop, Confirmed, Field,"
                                             " eConfirmed FROM Worked ORDER BY rowid"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 9; ++i)
                row << q.value(i).toString();
            out << row.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char(';'));
    }
};

TEST_F(VhfUpgrade, SquareLayoutIsRewrittenWithEveryRow)
{
    {
        auto db = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/LOG.TPL"), path_);
        // The old layout has a Square column where Locator is now and Field second; the IO91 row
        // below has a NULL Field.
        db->exec(QStringLiteral("CREATE TABLE Worked (Square VARCHAR(4), Field VARCHAR(2), Callsign VARCHAR(15), Date DATETIME,"
                                " Band SINGLE, Mode VARCHAR(8), Prop VARCHAR(5), Confirmed YESNO DEFAULT 0,"
                                " eConfirmed YESNO DEFAULT 0)"));
        db->exec(QStringLiteral("INSERT INTO Worked VALUES ('JO01', 'JO', 'G4AAA', '2024-05-01', 144, 'CW', 'TR', -1, 0),"
                                " ('IO91', NULL, 'G4AAB', '2024-05-02', 50, 'SSB', '', 0, -1)"));
    }
    // Opening the file is what upgrades it.
    auto db = openVhfRegister(path_);
    EXPECT_TRUE(hasLayout(*db, vhfLayout()));
    // The rows keep their order and values, and the NULL Field of IO91 is filled from the square's
    // first two letters.
    EXPECT_EQ(dump(*db), QStringLiteral("JO01,G4AAA,2024-05-01,144,CW,TR,-1,JO,0;IO91,G4AAB,2024-05-02,50,SSB,,0,IO,-1"));
    // ALLFields has 324 rows, and both the Locator and Field indexes exist.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM ALLFields")).toInt(), 324);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN"
                                        " ('Worked_Locator', 'Worked_Field')"))
                  .toInt(),
              2);
    // Opening it again changes nothing.
    EXPECT_FALSE(upgradeVhfRegister(*db));
}

TEST_F(VhfUpgrade, LocatorLayoutWithoutLoTWGetsItsColumns)
{
    {
        auto db = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/LOG.TPL"), path_);
        // This layout has an upper-case LOCATOR column and no eConfirmed column.
        db->exec(QStringLiteral("CREATE TABLE Worked (LOCATOR VARCHAR(4), Callsign VARCHAR(15), Date DATETIME,"
                                " Band SINGLE, Mode VARCHAR(8), Prop VARCHAR(5), Confirmed YESNO DEFAULT 0, Field VARCHAR(2))"));
        db->exec(QStringLiteral("INSERT INTO Worked VALUES ('JN18', 'F4AAA', '2024-05-01', 432, 'FM', '', -1, 'JN')"));
    }
    auto db = openVhfRegister(path_);
    // The missing eConfirmed column comes in as 0.
    EXPECT_EQ(dump(*db), QStringLiteral("JN18,F4AAA,2024-05-01,432,FM,,-1,JN,0"));
}

TEST_F(VhfUpgrade, TheShippedTemplateNeedsNothing)
{
    auto made = Database::createFromTemplate(QStringLiteral(QV_SEED_DIR "/TPL/VHF.TPL"), path_);
    EXPECT_TRUE(hasLayout(*made, vhfLayout()));
    // false means the shipped template needed no change.
    EXPECT_FALSE(upgradeVhfRegister(*made));
}

} // namespace
} // namespace qv::test
