// The user award register: AddUserTables, and the manager from the Database
// menu on the real frame: a missing register replaced, tables dropped, added
// from the template and refreshed, and a register held by another program.
#include "platform/QvError.h"
#include "AwardFixture.h"

#include "awards/AwardRegister.h"
#include "awards/user/UpdateUserDatabaseWindow.h"
#include "awards/user/UserAwardTables.h"
#include "awards/user/UserAwardWindow.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "support/program/TypeKeys.h"
#include "mainwindow/LogMdi.h"
#include "platform/ProgramFolder.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/Hands.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace qv;

namespace {

// user() is the register in the log folder; tpl() is the template in the program's Data folder,
// from which registers and their tables are copied.
class UserAwardTables : public test::AwardFixture {
protected:
    QString user() const { return reg("USER.MDB"); }
    QString tpl() const { return ProgramFolder::path(QStringLiteral("Data/User.TPL")); }
};

TEST_F(UserAwardTables, AddUserTablesMakesConfigureWithOneRowPerTable)
{
    // The register starts as a copy of the template; dropping Configure leaves AddUserTables to
    // build it again.
    ASSERT_TRUE(QFile::copy(tpl(), user()));
    open("USER.MDB")->exec(QStringLiteral("DROP TABLE Configure"));
    // AddUserTables returns the award tables of the register and writes one Configure row for
    // each, with an empty compare field and checking off (0).
    EXPECT_EQ(AddUserTables(user()), (QStringList{"WAJA", "CANADA"}));
    EXPECT_EQ(rows("USER.MDB", "SELECT Table_Name, Compare_Field, Allow_Checking FROM Configure ORDER BY rowid"),
              QStringLiteral("WAJA,,0|CANADA,,0"));
    // Run again: Configure stays as it is.
    EXPECT_EQ(AddUserTables(user()).size(), 2);
    // The second run returns the same two tables and adds no duplicate Configure rows.
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM Configure"), QStringLiteral("2"));
    // A register that does not exist gives an empty list.
    EXPECT_TRUE(AddUserTables(reg("NONE.MDB")).isEmpty());
}

// The register is looked up whatever the case of its name; an empty file of
// another spelling beside it is no register, and alone it is the damaged one.
TEST_F(UserAwardTables, TheRegisterIsFoundBesideAnEmptyFileOfAnotherSpelling)
{
    // Each case names empty files and template copies to make in the log folder, and the file
    // awardRegisterPath must return; nullptr means no path at all.
    const struct {
        std::initializer_list<const char*> empty;
        std::initializer_list<const char*> registers;
        const char* found;
    } cases[] = {
        {{}, {"User.MDB"}, "User.MDB"},
        {{"USER.MDB"}, {"User.MDB"}, "User.MDB"},
        {{"user.mdb"}, {"USER.MDB"}, "USER.MDB"},
        {{"USER.MDB"}, {}, "USER.MDB"},
        {{}, {}, nullptr},
    };
    const QString folder = home.file(QStringLiteral("Logs/K1ABC"));
    for (const auto& c : cases) {
        // QDir name filters match without regard to case unless told otherwise, so this clears
        // every spelling of user.mdb left by the previous case.
        for (const QString& f : QDir(folder).entryList({QStringLiteral("user.mdb")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + f));
        QStringList made;
        for (const char* name : c.empty) {
            home.write(QStringLiteral("Logs/K1ABC/") + QLatin1String(name), QByteArray());
            made << QLatin1String(name);
        }
        for (const char* name : c.registers) {
            ASSERT_TRUE(QFile::copy(tpl(), reg(name)));
            made << QLatin1String(name);
        }
        SCOPED_TRACE(made.join(QLatin1Char(' ')).toStdString());
        for (const char* asked : {"USER.MDB", "User.MDB"})
            EXPECT_EQ(awardRegisterPath(QLatin1String(asked)), c.found ? reg(c.found) : QString()) << asked;
    }
}

TEST_F(UserAwardTables, TablesAreAddedDroppedAndRefreshedByTheirOwnNamesOnly)
{
    ASSERT_TRUE(QFile::copy(tpl(), user()));
    // The name is matched to the register's table whatever its case: "waja" drops WAJA and leaves
    // CANADA.
    dropUserTable(user(), QStringLiteral("waja"));
    EXPECT_EQ(userAwardTables(user()), QStringList{"CANADA"});
    // Names that are no table of the register change nothing.
    for (const char* bad : {"Configure", "x]; DROP TABLE CANADA", "sqlite_master"})
        EXPECT_THROW(dropUserTable(user(), QString::fromLatin1(bad)), QvError) << bad;
    // Adding a table the register already holds throws instead of overwriting it.
    EXPECT_THROW(addUserTableFromTemplate(user(), tpl(), QStringLiteral("CANADA")), QvError);
    // Adding WAJA copies it from the template with all 47 of its rows and its column widths: Mode
    // stays 12 wide.
    addUserTableFromTemplate(user(), tpl(), QStringLiteral("WAJA"));
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*) FROM WAJA"), QStringLiteral("47"));
    // The table keeps its field widths.
    EXPECT_EQ(open("USER.MDB")->columnWidth(QStringLiteral("WAJA"), QStringLiteral("Mode")), 12);

    // A worked row keeps its QSO; a reference missing from the log comes back empty.
    open("USER.MDB")->exec(QStringLiteral("UPDATE WAJA SET Callsign = 'JA1XYZ', Prefecture = 'old' WHERE REF = '13'"));
    // With REF 47 deleted, the refresh has one template reference to add back.
    open("USER.MDB")->exec(QStringLiteral("DELETE FROM WAJA WHERE REF = '47'"));
    // The refresh walks all 47 template rows. It adds the missing REF 47 and counts one update for
    // REF 13, whose Prefecture differs from the template.
    const UserTableRefresh r = refreshUserTable(user(), tpl(), QStringLiteral("WAJA"));
    EXPECT_EQ(r.checked, 47);
    EXPECT_EQ(r.added, 1);
    EXPECT_EQ(r.updated, 1);
    // The expected Prefecture is read from the template, so the check holds whatever text the
    // template carries.
    const QString listed = Database::open(tpl())->scalar(QStringLiteral("SELECT Prefecture FROM WAJA WHERE REF = '13'")).toString();
    // The refresh writes the listed field back from the template but keeps the worked Callsign.
    EXPECT_EQ(rows("USER.MDB", "SELECT Callsign, Prefecture FROM WAJA WHERE REF = '13'"), QStringLiteral("JA1XYZ,") + listed);
    // The re-added row is present but carries no Callsign: it shows as not worked.
    EXPECT_EQ(rows("USER.MDB", "SELECT COUNT(*), COUNT(Callsign) FROM WAJA WHERE REF = '47'"), QStringLiteral("1,0"));
}

// Starts the whole program on a seeded first-run folder and works the User Database manager
// through its menu entry and mouse clicks, reading what was shown from the prompter.
TEST(UserDatabaseManager, FromTheMenuOnTheRealFrame)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    const QString user = run.folder.file(QStringLiteral("Logs/G4ABC/User.MDB"));
    ASSERT_FALSE(QFile::exists(user));
    // Gives the texts of every prompt shown since the last clear, in order.
    const auto told = [&] {
        QStringList out;
        for (const auto& s : run.prompter->shown())
            out << s.text;
        return out;
    };
    // No register yet: the question, the copy, the message; no window.
    run.prompter->clear();
    // With no register yet, the entry asks, copies the template in as User.MDB (leaving no
    // User.TPL behind) and reports the copy; no window opens.
    test::chooseMenu(*frame, "mnuUserEdit0");
    EXPECT_EQ(told(), (QStringList{"'User.MDB' File is missing, do you wish to replace?", "Replaced missing User.MDB File"}));
    ASSERT_TRUE(QFile::exists(user));
    EXPECT_FALSE(QFile::exists(run.folder.file(QStringLiteral("Logs/G4ABC/User.TPL"))));

    // Now that the register exists, the same entry opens the manager in an MDI sub-window, which
    // is then found by its type.
    test::chooseMenu(*frame, "mnuUserEdit0");
    UpdateUserDatabaseWindow* w = nullptr;
    for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
        if (auto* m = qobject_cast<UpdateUserDatabaseWindow*>(sub->widget()))
            w = m;
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->existing()->count(), 2);
    // Clicks the centre of the one item with exactly this text, and fails the test when there is
    // not exactly one.
    const auto clickItem = [](QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    };
    // Opens the register read-only on each call, so it sees what the window has written so far.
    const auto tables = [&] {
        return Database::open(user, Database::Mode::ReadOnly)
            ->scalar(QStringLiteral("SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"))
            .toString();
    };
    run.prompter->clear();
    // After the confirmation, the clicked table is dropped and leaves the list of existing tables.
    clickItem(w->existing(), QStringLiteral("WAJA"));
    EXPECT_EQ(told(), QStringList{"Do You Wish To DELETE This TABLE and ALL DATA Contined in it?"});
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA"));
    EXPECT_EQ(w->existing()->count(), 1);
    // A click in the template list adds a missing table; a click on a table already present
    // refreshes it, and the progress label reports the result.
    clickItem(w->fresh(), QStringLiteral("WAJA"));
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA,WAJA"));
    clickItem(w->fresh(), QStringLiteral("CANADA"));
    EXPECT_EQ(w->progress()->text(), QStringLiteral("FINISHED CHECKING: CANADA - NO CHANGES"));

    // Another program holds the register: the operator is told, the table stays.
    Database::setBusyTimeout(100);
    {
        // BEGIN IMMEDIATE holds the write lock on the register, so the drop cannot write. The 100
        // ms busy timeout set above lets the click give up quickly instead of waiting.
        auto holder = Database::open(user);
        holder->exec(QStringLiteral("BEGIN IMMEDIATE"));
        run.prompter->clear();
        clickItem(w->existing(), QStringLiteral("WAJA"));
        holder->exec(QStringLiteral("ROLLBACK"));
    }
    // The busy timeout is set back so later tests wait as usual.
    Database::setBusyTimeout(5000);
    // The refusal is reported, and the table is still there after the holder's rollback.
    EXPECT_EQ(told().last(), QStringLiteral("Not able to perform task at this time"));
    EXPECT_EQ(tables(), QStringLiteral("Configure,CANADA,WAJA"));
    test::closeFrame(*frame);
}

} // namespace

namespace {

// An award table's entry of the USER menu, chosen with the mouse.
void chooseUserTable(LogMdi& frame, const QString& table)
{
    // Walks the menus as a user would. The USER submenu is found from the menu that holds the
    // manager's entry, then the top-level menu holding that submenu. Each level is clicked in
    // turn, waiting up to 2 s for its popup, and finally the entry named after the table.
    QMenuBar* bar = frame.menuBar();
    // The USER menu holds "Update User Databases"; the Database menu holds it.
    QAction* manager = frame.menuEntry(QStringLiteral("mnuUserEdit0"));
    ASSERT_NE(manager, nullptr);
    QMenu* userMenu = nullptr;
    // An action's associated objects include the menus it was added to; the last QMenu among them
    // is taken.
    for (QObject* o : manager->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o))
            userMenu = m;
    ASSERT_NE(userMenu, nullptr);
    QAction* user = userMenu->menuAction();
    QAction* top = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->actions().contains(user))
            top = a;
    ASSERT_NE(top, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
    QMenu* database = top->menu();
    ASSERT_TRUE(QTest::qWaitFor([database] { return database->isVisible(); }, 2000));
    QTest::mouseClick(database, Qt::LeftButton, {}, database->actionGeometry(user).center());
    QMenu* menu = user->menu();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == table)
            entry = a;
    ASSERT_NE(entry, nullptr) << table.toStdString();
    // Every table entry of the USER menu shares the manager's object-name prefix.
    EXPECT_TRUE(entry->objectName().startsWith(QLatin1String("mnuUserEdit")));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    // Waits for every popup to close, so the window the entry opens exists before the caller looks
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000));
}

// Returns the first sub-window holding a UserAwardWindow, or null when none is open.
UserAwardWindow* userWindow(LogMdi& frame)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<UserAwardWindow*>(sub->widget()))
            return w;
    return nullptr;
}

// Clicks the widget Toolbar1 shows for the action. It asserts the widget is visible first, since a
// hidden widget takes no click.
void clickToolbar(QWidget* w, QAction* a)
{
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QWidget* b = bar->widgetForAction(a);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible()) << a->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(UserAwardWindowOnTheFrame, ApplyConfiguresTheTableAndAJaQsoFillsItsRow)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    auto frame = test::startProgram();
    // Choosing the entry with no register copies one in, as in the manager test.
    test::chooseMenu(*frame, "mnuUserEdit0"); // the register is made
    const QString user = run.folder.file(QStringLiteral("Logs/G4ABC/User.MDB"));
    ASSERT_TRUE(QFile::exists(user));
    // A table of the operator's own whose Mode is too narrow for the update.
    Database::open(user)->exec(QStringLiteral("CREATE TABLE NARROW (REF VARCHAR(4), Callsign VARCHAR(15), \"Date\" DATETIME,"
                                              " Band DOUBLE, Mode VARCHAR(8), Confirmed YESNO)"));

    // NARROW is offered in the USER menu because it is a table of the register.
    ASSERT_NO_FATAL_FAILURE(chooseUserTable(*frame, QStringLiteral("NARROW")));
    UserAwardWindow* w = userWindow(*frame);
    ASSERT_NE(w, nullptr);
    // button(9) is the toolbar action after which the Configure frame (Frame2) is visible, as the
    // second pass checks.
    ASSERT_NO_FATAL_FAILURE(clickToolbar(w, w->button(9)));
    ASSERT_NO_FATAL_FAILURE(test::pickFromList(w->findChild<QComboBox*>(QStringLiteral("cmbSearchField")), QStringLiteral("REF")));
    auto* allow = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
    // The click lands 8 pixels from the left, on the box rather than the caption.
    QTest::mouseClick(allow, Qt::LeftButton, {}, QPoint(8, allow->height() / 2));
    ASSERT_TRUE(allow->isChecked());
    run.prompter->clear();
    // Command1 applies. For NARROW, the 8-wide Mode is rejected with a single message, the check
    // box is cleared again and no checking is stored in Configure.
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    ASSERT_EQ(run.prompter->shown().size(), 1u);
    EXPECT_TRUE(run.prompter->shown().front().text.contains(
        QStringLiteral("Field: 'Mode' incorrect field length ( 8 ) - requires >8 : ")))
        << run.prompter->shown().front().text.toStdString();
    EXPECT_FALSE(allow->isChecked());
    EXPECT_EQ(Database::open(user)->scalar(QStringLiteral("SELECT COUNT(*) FROM Configure WHERE Table_Name = 'NARROW'"
                                                          " AND Allow_Checking <> 0")).toInt(), 0);

    // WAJA passes: REF is its compare field and QSOs may update it.
    ASSERT_NO_FATAL_FAILURE(chooseUserTable(*frame, QStringLiteral("WAJA")));
    w = userWindow(*frame);
    ASSERT_NE(w, nullptr);
    // The look-ups read the one register there is; none is made beside it.
    EXPECT_EQ(QDir(run.folder.file(QStringLiteral("Logs/G4ABC"))).entryList({QStringLiteral("user.mdb")}, QDir::Files),
              QStringList{QStringLiteral("User.MDB")});
    ASSERT_NO_FATAL_FAILURE(clickToolbar(w, w->button(9)));
    // The Configure frame reads whole: its captions, its box and its buttons
    // have the room they need, inside the window.
    {
        auto* configure = w->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        ASSERT_TRUE(configure && configure->isVisible());
        // Lets pending layout events run before the widgets are measured.
        QApplication::processEvents();
        // Each visible label, button or combo box of the frame must be at least as wide as its
        // size hint and lie wholly inside the window.
        for (QWidget* c : configure->findChildren<QWidget*>()) {
            if (!c->isVisible() || !(qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c)))
                continue;
            EXPECT_GE(c->width(), c->sizeHint().width()) << c->objectName().toStdString() << " is cut";
            EXPECT_TRUE(w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size()))) << c->objectName().toStdString();
        }
    }
    ASSERT_NO_FATAL_FAILURE(test::pickFromList(w->findChild<QComboBox*>(QStringLiteral("cmbSearchField")), QStringLiteral("REF")));
    allow = w->findChild<QCheckBox*>(QStringLiteral("Check1"));
    QTest::mouseClick(allow, Qt::LeftButton, {}, QPoint(8, allow->height() / 2));
    run.prompter->clear();
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    // WAJA passes without a message, and Configure now holds REF with checking on (-1).
    EXPECT_TRUE(run.prompter->shown().empty());
    EXPECT_EQ(Database::open(user)->scalar(QStringLiteral("SELECT Compare_Field || ',' || Allow_Checking FROM Configure"
                                                          " WHERE Table_Name = 'WAJA'")).toString(),
              QStringLiteral("REF,-1"));

    // A JA QSO with "WAJA 13" in Remarks fills that row.
    LogForm* form = test::entryForm(*frame);
    // Return after the callsign lets the form take in the call before the other fields are typed.
    test::typeOver(form->box(QsoField::Callsign), QStringLiteral("JA1XYZ"));
    QTest::keyClick(form->box(QsoField::Callsign), Qt::Key_Return);
    test::typeOver(form->box(QsoField::Date), QStringLiteral("14/12/2026"));
    test::typeOver(form->box(QsoField::Band), QStringLiteral("7.010"));
    test::typeOver(form->box(QsoField::Mode), QStringLiteral("CW"));
    test::typeOver(form->box(QsoField::ReportIn), QStringLiteral("599"));
    run.prompter->clear();
    test::typeOver(form->box(QsoField::Remarks), QStringLiteral("WAJA 13"));
    QTest::keyClick(form->box(QsoField::Remarks), Qt::Key_Return);
    QStringList told;
    for (const auto& s : run.prompter->shown())
        told << s.text;
    // Return in Remarks finds "WAJA 13" and asks whether to update the table.
    EXPECT_TRUE(told.contains(QStringLiteral("  IS NEW WAJA - UPDATE THE WAJA DATABASE?"))) << told.join('|').toStdString();
    // The row is written once the QSO is stored.
    EXPECT_EQ(Database::open(user)->scalar(QStringLiteral("SELECT COUNT(*) FROM WAJA WHERE Callsign = 'JA1XYZ'")).toInt(), 0);
    // ENDButton stores the QSO. The row then holds the call, band 7 and the mode typed as CW,
    // which reads back as A1A.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("ENDButton")), Qt::LeftButton);
    EXPECT_EQ(Database::open(user)->scalar(QStringLiteral("SELECT Callsign || ',' || printf('%g', Band) || ',' || Mode FROM WAJA"
                                                          " WHERE REF = '13'")).toString(),
              QStringLiteral("JA1XYZ,7,A1A"));
    test::closeFrame(*frame);
}
