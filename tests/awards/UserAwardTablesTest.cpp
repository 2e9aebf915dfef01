// The user award register: AddUserTables, and the manager from the Database
// menu on the real frame: a missing register replaced, tables dropped, added
// from the template and refreshed, and a register held by another program.
#include "AwardFixture.h"

#include "awards/user/UpdateUserDatabaseWindow.h"
#include "awards/user/UserAwardTables.h"
#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;

namespace {

class UserAwardTables : public test::AwardFixture {
protected:
    QString user() const { return reg("USER.MDB"); }
    QString tpl() const { return ProgramFolder::path(QStringLiteral("Data/User.TPL")); }
};

TEST_F(UserAwardTables, AddUserTablesMakesConfigureWithOneRowPerTable)
{
    ASSERT_TRUE(QFile::copy(tpl(), user()));
    open("USER.MDB")->exec(QStringLiteral("DROP TABLE Configure"));
    EXPECT_EQ(AddUserTables(user()), (QStringList{"WAJA", "CANADA"}));
    EXPECT_EQ(rows("USER.MDB", "SELECT Table_Name, Compare_Field, Allow_Checking FROM Configure ORDER BY rowid"),
              QStringLiteral("WAJA,,0|CANADA,,0"));
    // Run again: Configure stays as it is.
    EXPECT_EQ(AddUserTables(user()).size(), 2);
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM Configure"), QStringLiteral("2"));
    EXPECT_TRUE(AddUserTables(reg("NONE.MDB")).isEmpty());
}

TEST_F(UserAwardTables, TablesAreAddedDroppedAndRefreshedByTheirOwnNamesOnly)
{
    ASSERT_TRUE(QFile::copy(tpl(), user()));
    dropUserTable(user(), QStringLiteral("waja"));
    EXPECT_EQ(userAwardTables(user()), QStringList{"CANADA"});
    // Names that are no table of the register change nothing.
    for (const char* bad : {"Configure", "x]; DROP TABLE CANADA", "sqlite_master"})
        EXPECT_THROW(dropUserTable(user(), QString::fromLatin1(bad)), QvError) << bad;
    EXPECT_THROW(addUserTableFromTemplate(user(), tpl(), QStringLiteral("CANADA")), QvError);
    addUserTableFromTemplate(user(), tpl(), QStringLiteral("WAJA"));
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM WAJA"), QStringLiteral("47"));
    // The table keeps its field widths.
    EXPECT_EQ(open("USER.MDB")->columnWidth(QStringLiteral("WAJA"), QStringLiteral("Mode")), 12);

    // A worked row keeps its QSO; a reference missing from the log comes back empty.
    open("USER.MDB")->exec(QStringLiteral("UPDATE WAJA SET Callsign = 'JA1XYZ', Prefecture = 'old' WHERE REF = '13'"));
    open("USER.MDB")->exec(QStringLiteral("DELETE FROM WAJA WHERE REF = '47'"));
    const UserTableRefresh r = refreshUserTable(user(), tpl(), QStringLiteral("WAJA"));
    EXPECT_EQ(r.checked, 47);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.updated, 1);
    const QString listed = Database::open(tpl())->scalar(QStringLiteral("SELECT Prefecture FROM WAJA WHERE REF = '13'")).toString();
    EXPECT_EQ(rows("USER.MDB", "SELECT Callsign, Prefecture FROM WAJA WHERE REF = '13'"), QStringLiteral("JA1XYZ,") + listed);
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*), COUNT(Callsign) FROM WAJA WHERE REF = '47'"), QStringLiteral("1,0"));
}

TEST(UserDatabaseManager, FromTheMenuOnTheRealFrame)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    const QString user = run.folder.file(QStringLiteral("Logs/G4ABC/User.MDB"));
    ASSERT_FALSE(QFile::exists(user));
    const auto told = [&] {
        QStringList out;
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    };
    // No register yet: the question, the copy, the message; no window.
    run.prompter->clear();
    test::chooseMenu(*frame, "mnuUserEdit0");
    EXPECT_EQ(told(), (QStringList{"'User.MDB' File is missing, do you wish to replace?", "Replaced missing User.MDB File"}));
    ASSERT_TRUE(QFile::exists(user));
    EXPECT_FALSE(QFile::exists(run.folder.file(QStringLiteral("Logs/G4ABC/User.TPL"))));

    test::chooseMenu(*frame, "mnuUserEdit0");
    UpdateUserDatabaseWindow* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* m = qobject_cast<UpdateUserDatabaseWindow*>(sub->widget()))
            w = m;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->existing()->count(), 2);
    const auto clickItem = [](QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    };
    const auto tables = [&] {
        return Database::open(user, Database::Mode::ReadOnly)
            ->scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"))
            .toString();
    };
    run.prompter->clear();
    clickItem(w->existing(), QStringLiteral("WAJA"));
    EXPECT_EQ(told(), QStringList{"Do You Wish To DELETE This TABLE and ALL DATA Contined in it?"});
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA"));
    EXPECT_EQ(w->existing()->count(), 1);
    clickItem(w->fresh(), QStringLiteral("WAJA"));
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA,WAJA"));
    clickItem(w->fresh(), QStringLiteral("CANADA"));
    EXPECT_EQ(w->progress()->text(), QStringLiteral("FINISHED CHECKING: CANADA - NO CHANGES"));

    // Another program holds the register: the operator is told, the table stays.
    Database::setBusyTimeout(100);
    {
        auto holder = Database::open(user);
        holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
        run.prompter->clear();
        clickItem(w->existing(), QStringLiteral("WAJA"));
        holder->exec(QStringLiteral("ROLLBACK"));
    }
    Database::setBusyTimeout(5000);
    EXPECT_EQ(told().last(), QStringLiteral("Not able to perform task at this time"));
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA,WAJA"));
    test::closeFrame(*frame);
}

} // namespace
