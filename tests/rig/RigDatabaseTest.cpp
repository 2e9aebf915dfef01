// The shipped rig database and its start-up intake.
#include "QtPrint.h"
#include "rig/frame/RigDatabase.h"

#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace qv::rig;

namespace {

// A RIGdata.tpl as a release would ship it: a database with its own table Rig.
void writeTemplate(const QString& path, const QStringList& rows)
{
    // The Data folder must exist before SQLite can create the file in it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // The inner block destroys the db handle before removeDatabase below; Qt warns when a
        // connection is removed while a handle to it still lives.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "tpl");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // These are the columns the model lookups read. Each row is a raw SQL value list, for
        // example "'IC705', 'ICOM IC-705', 115200, '$A4', -1".
        q.exec("CREATE TABLE RIG (Rig_ID VARCHAR(50), Rig_Name VARCHAR(50), Baud INTEGER, Address VARCHAR(10), "
               "Supported INTEGER)");
        for (const QString& r : rows)
            q.exec("INSERT INTO RIG VALUES (" + r + ")");
        db.close();
    }
    QSqlDatabase::removeDatabase("tpl");
}

} // namespace

TEST(RigDatabase, ShippedModelsFollowTheFamilyPatterns)
{
    // seed() copies the shipped rig database into a temporary program folder, so every test reads
    // its own copy.
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    const QStringList icom = modelIds(ModelColumn::Name, "ICOM*");
    EXPECT_GT(icom.size(), 40);
    for (const char* id : {"IC706MKIIG", "IC7300", "IC735", "IC731"})
        EXPECT_TRUE(icom.contains(id)) << id;
    EXPECT_TRUE(std::is_sorted(icom.begin(), icom.end()));
    auto m = findModel("IC706MKIIG");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "ICOM IC-706MkIIG");
    EXPECT_EQ(m->address, "$58");
    // The baud rate comes back as text, not as a number.
    EXPECT_EQ(m->baud, "19200");
    EXPECT_EQ(findModel("IC7300")->address, "$94");
    EXPECT_EQ(findModel("IC735")->address, "$04");
    EXPECT_FALSE(modelIds(ModelColumn::Id, "TS*").isEmpty());
    // A pattern with a leading space still finds FT models.
    EXPECT_FALSE(modelIds(ModelColumn::Id, " FT*").isEmpty());
    EXPECT_FALSE(modelIds(ModelColumn::Id, "FT*", true).isEmpty());
    EXPECT_FALSE(modelIds(ModelColumn::Id, "TEN*", true).isEmpty());
    // A combo's text is a bound pattern, never SQL.
    EXPECT_TRUE(modelIds(ModelColumn::Name, "ICOM*' OR '1'='1").isEmpty());
    EXPECT_FALSE(findModel("\" OR \"\"=\""));
}

TEST(RigDatabase, MemoriesAndBanksExistInFull)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rigcheck");
    db.setDatabaseName(rigDatabasePath());
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // One query returns the count together with the lowest and highest Mem_Nr: 228 rows, numbered
    // 0 to 227.
    ASSERT_TRUE(q.exec("SELECT COUNT(*), MIN(Mem_Nr), MAX(Mem_Nr) FROM Memories") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 228);
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_EQ(q.value(2).toInt(), 227);
    ASSERT_TRUE(q.exec("SELECT COUNT(*), MAX(Bank_Nr) FROM Banks") && q.next());
    EXPECT_EQ(q.value(0).toInt(), 19);
    EXPECT_EQ(q.value(1).toInt(), 18);
    // The query is finished and the handle dropped before removeDatabase, for the same reason as
    // in writeTemplate.
    q.finish();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("rigcheck");
}

TEST(RigUpdater, TakesTheTemplateInWholeAndRemovesIt)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    // Without a template there is nothing to take in, so the updater reports false.
    EXPECT_FALSE(RigUpdater());   // nothing to take in
    writeTemplate(folder.file("Data/RIGdata.tpl"), {"'IC9700', 'ICOM IC-9700', 115200, '$A2', -1",
                                                     "'IC705', 'ICOM IC-705', 115200, '$A4', -1"});
    // After intake only the template's two rows answer to "ICOM*", so the table is replaced as a
    // whole rather than merged.
    EXPECT_TRUE(RigUpdater());
    EXPECT_FALSE(QFile::exists(folder.file("Data/RIGdata.tpl")));
    EXPECT_EQ(modelIds(ModelColumn::Name, "ICOM*"), QStringList({"IC705", "IC9700"}));
    EXPECT_EQ(findModel("IC9700")->address, "$A2");
}

TEST(RigUpdater, ABrokenTemplateKeepsTheOldTableAndTheFile)
{
    qv::test::TempProgramFolder folder;
    ASSERT_TRUE(folder.seed());
    const int before = int(modelIds(ModelColumn::Name, "ICOM*").size());
    // A file that is no SQLite database makes the intake fail, and both the file and the old table
    // stay as they were.
    folder.write("Data/RIGdata.tpl", "this is no database");
    EXPECT_FALSE(RigUpdater());
    EXPECT_TRUE(QFile::exists(folder.file("Data/RIGdata.tpl")));
    EXPECT_EQ(int(modelIds(ModelColumn::Name, "ICOM*").size()), before);
}

TEST(RigUpdater, NoRigDatabaseLeavesTheTemplateInPlace)
{
    // No seed() here, so no rig database exists and the template is left untouched.
    qv::test::TempProgramFolder folder;
    writeTemplate(folder.file("Data/RIGdata.tpl"), {"'IC705', 'ICOM IC-705', 115200, '$A4', -1"});
    EXPECT_FALSE(RigUpdater());
    EXPECT_TRUE(QFile::exists(folder.file("Data/RIGdata.tpl")));
}
