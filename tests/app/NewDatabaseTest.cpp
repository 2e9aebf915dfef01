// File > New LOG in the running program: a new log database made, a log added
// and chosen, a QSO typed into it; and the ways it refuses, each told.
#include "ProgramFixture.h"

#include "mainwindow/PageForm.h"

#include "platform/db/Database.h"
#include "support/Immutable.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace qv;

namespace {

// Helpers that find the new-database window by its object name among the MDI subwindows and drive
// its controls by object name, so each test reads as the operator's clicks and typing.
class NewDatabase : public test::ProgramTest {
protected:
    // The window counts as open only while its subwindow is visible and its widget is named NEWDB.
    // A hidden or closed window gives nullptr, which the tests wait for after leaving it.
    QWidget* newDb() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("NEWDB"))
                return sub->widget();
        return nullptr;
    }

    // Looks the child up by object name inside the window on each call, so no control is held
    // after the window closes. If the window is gone or the name is not found, it records a
    // non-fatal failure naming the control and returns nullptr.
    template <typename T>
    T* control(const char* name) const
    {
        T* w = newDb() ? newDb()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void openWindow()
    {
        // The window is waited for, up to five seconds, by spinning the event loop rather than
        // checked at once after the menu is chosen.
        ASSERT_NO_FATAL_FAILURE(chooseMenu("NewLog"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return newDb() != nullptr; }, 5000));
    }

    void click(const char* name)
    {
        auto* b = control<QPushButton>(name);
        ASSERT_NE(b, nullptr);
        // The button must be both visible and enabled before the click, so a click on a control
        // the form has hidden or greyed out fails the test instead of doing nothing.
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }

    // A click on the entry of a list box.
    void clickItem(QListWidget* list, const QString& text)
    {
        ASSERT_NE(list, nullptr);
        const auto found = list->findItems(text, Qt::MatchExactly);
        // Exactly one entry must match the text, so a missing or doubled name fails here rather
        // than clicking the wrong row.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Scrolled into view first, so the rectangle of an item lying below the fold is inside the
        // viewport and the click does not miss.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }

    // "Make New Database", the name typed, "PROCEED".
    void makeDatabase(const QString& typed)
    {
        ASSERT_NO_FATAL_FAILURE(click("Command2"));
        // Clicked into before typing, so the keys reach the field with focus, as the operator's
        // would.
        ASSERT_NO_FATAL_FAILURE(clickInto(control<QLineEdit>("NameDB")));
        QTest::keyClicks(control<QLineEdit>("NameDB"), typed);
        ASSERT_NO_FATAL_FAILURE(click("Command3"));
    }

    // A click into the new log's name, what it holds selected by keys and typed over.
    void typeLogName(const QString& text)
    {
        auto* box = control<QLineEdit>("Text2");
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        // Selecting everything first means the name already in the box, such as the LOG offered
        // once a file is chosen, is replaced rather than added to.
        ASSERT_NO_FATAL_FAILURE(selectAllByKeys());
        QTest::keyClicks(box, text);
    }

    // True when any text shown so far contains the part, so a message is matched by a fragment and
    // not its whole wording.
    bool shown(const QString& part) const
    {
        for (const QString& t : shownTexts())
            if (t.contains(part))
                return true;
        return false;
    }

    // A SHA-256 of the file's bytes, compared before and after a step to prove the file was left
    // byte for byte as it was.
    QByteArray digest(const QString& rel) const
    {
        return QCryptographicHash::hash(folder_.read(rel), QCryptographicHash::Sha256);
    }
};

} // namespace

TEST_F(NewDatabase, ANewDatabaseTakesAQsoOnceItsLogIsAddedAndLoaded)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // The prompter's record is emptied, so the checks below see only what this flow shows.
    prompter_->clear();
    // The slash is dropped, the letters are made upper case.
    ASSERT_NO_FATAL_FAILURE(click("Command2"));
    ASSERT_NO_FATAL_FAILURE(clickInto(control<QLineEdit>("NameDB")));
    QTest::keyClicks(control<QLineEdit>("NameDB"), QStringLiteral("my/log_1"));
    // Checked before PROCEED, so the filtering happens as each key arrives: "my/log_1" reads back
    // as MYLOG_1.
    EXPECT_EQ(control<QLineEdit>("NameDB")->text(), QStringLiteral("MYLOG_1"));
    ASSERT_NO_FATAL_FAILURE(click("Command3"));

    // The database file and a folder of the same name holding DXCC.MDB are both made under Logs.
    const QString path = folder_.file(QStringLiteral("Logs/MYLOG_1.LOG"));
    // On failure the texts shown are printed, so a refusal message explains why no file appeared.
    ASSERT_TRUE(QFile::exists(path)) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(folder_.file(QStringLiteral("Logs/MYLOG_1/DXCC.MDB"))));
    {
        // Opened read-only in its own scope, so the handle is closed before the program uses the
        // file again. A fresh database passes SQLite's integrity check and holds no tables yet.
        auto db = Database::open(path, Database::Mode::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_TRUE(db->tableNames().isEmpty());
    }

    // The new file chosen: "LOG" is offered and added.
    auto* files = control<QListWidget>("File1");
    ASSERT_NO_FATAL_FAILURE(clickItem(files, QStringLiteral("MYLOG_1.LOG")));
    // Choosing the file in File1 fills Text2 with LOG as the log name offered.
    EXPECT_EQ(control<QLineEdit>("Text2")->text(), QStringLiteral("LOG"));
    ASSERT_NO_FATAL_FAILURE(click("Command4"));
    EXPECT_TRUE(shown(QStringLiteral("Your new Log 'LOG' has been added to MYLOG_1.LOG database and is ready for use")));
    // List1 now shows the one log of the chosen database.
    EXPECT_EQ(control<QListWidget>("List1")->count(), 1);
    EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->columnWidth(QStringLiteral("LOG"), QStringLiteral("QSLIn")),
              12);
    ASSERT_NO_FATAL_FAILURE(click("Command1"));
    // Command1 leaves the window, and the test waits until its subwindow is hidden or gone before
    // turning to the entry window.
    ASSERT_TRUE(QTest::qWaitFor([this] { return newDb() == nullptr; }, 5000));

    // The operator switches to it on the entry window and logs a QSO there.
    QTest::mouseClick(child<QPushButton>("ButtonChangeDB"), Qt::LeftButton);
    auto* list = child<QListWidget>("SelectDBFile");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
    ASSERT_NO_FATAL_FAILURE(clickItem(list, QStringLiteral("MYLOG_1.LOG")));
    // Its one log is the one offered.
    EXPECT_EQ(child<QComboBox>("tablename")->currentText(), QStringLiteral("LOG"));
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    // The Callsign box turning enabled is taken as the sign that LOAD finished. The texts shown
    // are printed if it never does.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form()->box(QsoField::Callsign)->isEnabled(); }, 5000))
        << shownTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    QTest::keyClicks(form()->box(QsoField::Callsign), QStringLiteral("DL1ABC"));
    // Return after the call moves on before band and mode are typed into their combo boxes.
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_Return);
    QTest::keyClicks(child<QComboBox>("BandList"), QStringLiteral("14"));
    // Typing 14 picks the band, and J picks a mode that is stored as J3E, as checked below.
    QTest::keyClicks(child<QComboBox>("ModeList"), QStringLiteral("J"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);

    auto db = Database::open(path, Database::Mode::ReadOnly);
    QSqlQuery q = db->exec(QStringLiteral("SELECT Callsign, Band, Mode FROM LOG"));
    // Exactly one row is expected in the new database's LOG table, holding the typed call, band 14
    // as a number, and the mode.
    ASSERT_TRUE(q.next()) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(q.value(1).toDouble(), 14.0);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("J3E"));
    EXPECT_FALSE(q.next());
    // Nothing went into the first log.
    EXPECT_TRUE(logRows(QStringLiteral("SELECT Callsign FROM LOG")).isEmpty());
}

TEST_F(NewDatabase, AnExistingNameIsNeverOverwritten)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // Digest taken before the window opens, so that neither answer below can be shown to change
    // the file.
    const QByteArray before = digest(QStringLiteral("Logs/G4ABC.LOG"));
    ASSERT_NO_FATAL_FAILURE(openWindow());
    prompter_->clear();
    // No: another name is to be chosen.
    prompter_->answer(QMessageBox::No);
    // Lower-case g4abc is upper-cased as it is typed, so it names the existing G4ABC.LOG.
    ASSERT_NO_FATAL_FAILURE(makeDatabase(QStringLiteral("g4abc")));
    EXPECT_TRUE(shown(QStringLiteral(" ALREADY EXISTS"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    // After No, focus is back in the name field, ready for another name.
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>("NameDB"));
    EXPECT_EQ(digest(QStringLiteral("Logs/G4ABC.LOG")), before);
    // Yes: only the award folder is made or completed; the file stays as it was.
    QFile::remove(folder_.file(QStringLiteral("Logs/G4ABC/WAZ.MDB")));
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(click("Command3"));
    EXPECT_EQ(digest(QStringLiteral("Logs/G4ABC.LOG")), before);
    EXPECT_TRUE(QFile::exists(folder_.file(QStringLiteral("Logs/G4ABC/WAZ.MDB"))));
    // Still one table, LOG, so Yes neither recreates the file nor adds a log to it.
    EXPECT_EQ(Database::open(folder_.file(QStringLiteral("Logs/G4ABC.LOG")))->tableNames(),
              QStringList{QStringLiteral("LOG")});
}

TEST_F(NewDatabase, ALogsFolderThatCannotBeWrittenIsToldAndNothingIsMade)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // The Logs folder is locked for as long as locked holds it. Where the flag cannot be set, the
    // test is skipped rather than failed.
    test::Immutable locked(folder_.file(QStringLiteral("Logs")));
    if (!locked.held())
        GTEST_SKIP() << "the immutable flag cannot be set here";
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(makeDatabase(QStringLiteral("NEWONE")));
    // The lock is lifted before any check, so the folder is writable again whatever the checks
    // find.
    locked.release();
    EXPECT_TRUE(shown(QStringLiteral("can not be written"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("Logs/NEWONE.LOG"))));
    // LOG.TPL is not left in Logs either, so the refusal leaves nothing half made.
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("Logs/LOG.TPL"))));
    // File1 still lists just one database.
    EXPECT_EQ(control<QListWidget>("File1")->count(), 1);
}

TEST_F(NewDatabase, LogNamesAreRefusedAsTheOperatorIsTold)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(openWindow());
    const QString path = folder_.file(QStringLiteral("Logs/G4ABC.LOG"));
    // G4ABC.LOG is chosen, so the names below are tried against its tables, starting with its LOG.
    ASSERT_NO_FATAL_FAILURE(clickItem(control<QListWidget>("File1"), QStringLiteral("G4ABC.LOG")));
    // Each typed name is paired with the message it must bring. LOG clashes with the existing
    // table in either case, general and All are refused, and a slash is dropped from an accepted
    // name. Each message echoes the name as typed.
    const struct {
        const char* typed;
        const char* told;
    } cases[] = {
        {"LOG", "LOG LOG EXISTS - USE DIFFERENT NAME!"},
        {"log", "LOG log EXISTS - USE DIFFERENT NAME!"},
        {"general", "general IS NOT A PERMITTED LOG NAME!"},
        {"All", "All IS NOT A PERMITTED LOG NAME!"},
        {"my/log", "Your new Log 'mylog' has been added to G4ABC.LOG"},
    };
    for (const auto& c : cases) {
        // Cleared each round, so each case is matched only against the texts its own click
        // brought.
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(typeLogName(QString::fromLatin1(c.typed)));
        ASSERT_NO_FATAL_FAILURE(click("Command4"));
        EXPECT_TRUE(shown(QString::fromLatin1(c.told))) << c.typed << ": " << shownTexts().join(QLatin1Char('|')).toStdString();
    }
    // Only the accepted name made a table; the four refused ones added none.
    EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->tableNames(), (QStringList{"LOG", "mylog"}));

    // The loaded log is not deleted, even after both questions.
    prompter_->clear();
    // LOG is the log loaded on the entry window, so its delete is refused with the in-use message.
    ASSERT_NO_FATAL_FAILURE(clickItem(control<QListWidget>("List1"), QStringLiteral("LOG")));
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    EXPECT_TRUE(shown(QStringLiteral(" CAN NOT DELETE ! !  -LOG- IT IS IN USE "))) << shownTexts().join(QLatin1Char('|')).toStdString();
    // A No to the first question keeps the other log.
    ASSERT_NO_FATAL_FAILURE(clickItem(control<QListWidget>("List1"), QStringLiteral("mylog")));
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    // After No, both tables are still there.
    EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->tableNames(), (QStringList{"LOG", "mylog"}));
    // Yes and OK delete it; the entry window lists the logs afresh.
    prompter_->answer(QMessageBox::Yes);
    // Yes answers the first question and Ok the second, in the order they are asked.
    prompter_->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->tableNames(), QStringList{QStringLiteral("LOG")});
    EXPECT_EQ(control<QListWidget>("List1")->count(), 1);
    // The tablename combo box on the entry window is filled again and now holds one log.
    EXPECT_EQ(child<QComboBox>("tablename")->count(), 1);
}

TEST_F(NewDatabase, ADeleteStoppedByAnotherProgramsLockKeepsTheLogAndSaysSo)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    const QString path = folder_.file(QStringLiteral("Logs/G4ABC.LOG"));
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_NO_FATAL_FAILURE(clickItem(control<QListWidget>("File1"), QStringLiteral("G4ABC.LOG")));
    // A CONTEST log is added first, so there is a log other than the loaded one to delete.
    ASSERT_NO_FATAL_FAILURE(typeLogName(QStringLiteral("CONTEST")));
    ASSERT_NO_FATAL_FAILURE(click("Command4"));
    const int wait = Database::busyTimeout();
    // The busy timeout is cut to 300 ms, so the delete gives up quickly against the lock; the old
    // value is kept in wait and restored below.
    Database::setBusyTimeout(300);
    auto other = Database::open(path);
    // A second connection takes the write lock with BEGIN IMMEDIATE and holds it through the
    // delete.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(clickItem(control<QListWidget>("List1"), QStringLiteral("CONTEST")));
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    // The lock is released and the timeout restored before any check, so a failing check leaves no
    // lock or short timeout for later tests.
    other->exec(QStringLiteral("COMMIT"));
    other.reset();
    Database::setBusyTimeout(wait);
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("ERROR")));
    // The last message shown is the error, under the title DBMake ERROR3.
    EXPECT_EQ(prompter_->shown().back().title, QStringLiteral("DBMake ERROR3"));
    // The window closes after the error.
    EXPECT_TRUE(QTest::qWaitFor([this] { return newDb() == nullptr; }, 5000));
    // CONTEST is still in the database, next to LOG.
    EXPECT_EQ(Database::open(path, Database::Mode::ReadOnly)->tableNames(), (QStringList{"LOG", "CONTEST"}));
}

TEST_F(NewDatabase, AStartWithoutALogShowsTheWindowInFront)
{
    // The first-run wizard declined: no log database is named.
    prompter_->answer(QMessageBox::No);
    // start() is used, not firstStart(), with No queued for the wizard, so the program comes up
    // with no log database named.
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitFor([this] { return newDb() != nullptr; }, 5000));
    // The window must not only exist but also be the active subwindow, in front of the others.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        QMdiSubWindow* active = frame_->mdiArea()->activeSubWindow();
        return active && active->widget() == newDb();
    }, 5000));
    // And it works from there: a database made.
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(makeDatabase(QStringLiteral("K1ABC")));
    EXPECT_TRUE(QFile::exists(folder_.file(QStringLiteral("Logs/K1ABC.LOG"))));
    // K1ABC is the only database in File1, since none existed before it.
    EXPECT_EQ(control<QListWidget>("File1")->count(), 1);
}

// "Change / Select Database", then a double-click on a database: it is picked,
// the list closes, and the second click opens nothing under it (the "Callsign"
// caption moves up there when the list closes; its double-click is InfoLink).
TEST_F(NewDatabase, ADoubleClickOnADatabasePicksItAndOpensNothingElse)
{
    ASSERT_TRUE(firstStart());
    // Quit, so the files can be copied and written while the program is not running.
    quit();
    // A second database, first in the list, holding one QSO.
    ASSERT_TRUE(QFile::copy(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), folder_.file(QStringLiteral("Logs/AAA.LOG"))));
    // One QSO put into AAA.LOG, so the log page can later tell which database was loaded.
    Database::open(folder_.file(QStringLiteral("Logs/AAA.LOG")))
        ->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode) "
                              "VALUES ('JA1ZZ', '2024-03-01', '1200', '1200', 14.025, 'CW')"));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    // True while the frmLinkQSO window, the InfoLink a stray second click would open, is visible.
    const auto infoLinkShown = [this] {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("frmLinkQSO"))
                return true;
        return false;
    };
    auto* caption = child<QLabel>("Loglabel_0");
    ASSERT_NE(caption, nullptr);
    ASSERT_EQ(caption->text(), QStringLiteral("Callsign"));
    // Where the caption stands while the list is closed.
    const QPoint spot = form()->mapFromGlobal(caption->mapToGlobal(caption->rect().center()));

    QTest::mouseClick(child<QPushButton>("ButtonChangeDB"), Qt::LeftButton);
    auto* list = child<QListWidget>("SelectDBFile");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
    // A short wait lets the list settle in place before its geometry is read.
    QTest::qWait(50);
    const QPoint onList = list->viewport()->mapFromGlobal(form()->mapToGlobal(spot));
    QListWidgetItem* item = list->itemAt(onList);
    // The spot must fall on AAA.LOG, or the double-click would not test the list closing under its
    // second click.
    ASSERT_NE(item, nullptr) << "the list does not lie where the caption stood";
    ASSERT_EQ(item->text(), QStringLiteral("AAA.LOG"));
    ASSERT_FALSE(infoLinkShown());

    ASSERT_NO_FATAL_FAILURE(test::doubleClickOnScreen(form(), spot));
    // Waits past the double-click interval plus 100 ms, so any late handling of the second click
    // would have opened InfoLink by now.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    EXPECT_FALSE(infoLinkShown()) << "the double-click's second click opened InfoLink";
    EXPECT_FALSE(list->isVisible());
    // Focus lands on Command1, LOAD, after the pick.
    EXPECT_EQ(focused(), child<QPushButton>("Command1")) << focusedName().toStdString();
    EXPECT_EQ(child<QComboBox>("tablename")->currentText(), QStringLiteral("LOG"));

    // LOAD: the picked database is the one the log page shows.
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return form()->box(QsoField::Callsign)->isEnabled(); }, 5000))
        << shownTexts().join(QLatin1Char('|')).toStdString();
    QAbstractItemModel* rows = frame_->pageForm()->PageGrid()->model();
    // The page grid holds the one QSO put into AAA.LOG, so the picked database, not G4ABC, was
    // loaded.
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->index(0, 0).data().toString(), QStringLiteral("JA1ZZ"));
    EXPECT_FALSE(infoLinkShown());
}
