// The note pad driven by the operator: a note typed and kept, an empty note
// dropped, and the note pad opening by itself at start when today has a note.
#include "SeededLog.h"

#include "platform/Clock.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QToolBar>

using namespace qv;

namespace {

// Finds the note pad by its object name among the visible MDI subwindows, and reads the notes
// straight from Notepad.mdb, so tests check what was kept rather than what the window shows.
class NotePadRun : public test::SeededLogTest {
protected:
    QWidget* notePad() const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("NotePad"))
                return sub->widget();
        return nullptr;
    }
    QList<QStringList> notes() const
    {
        // Read-only and ordered by rowid, so notes come back in the order they were written, each
        // as its DATE and NOTE in text.
        auto db = Database::open(folder_.file(QStringLiteral("Logs/Notepad.mdb")), Database::Mode::ReadOnly);
        QList<QStringList> out;
        QSqlQuery q = db->exec(QStringLiteral("SELECT DATE, NOTE FROM NP ORDER BY rowid"));
        while (q.next())
            out << QStringList{q.value(0).toString(), q.value(1).toString()};
        return out;
    }
    // Toolbar buttons are found through their actions in Toolbar1, and the widget standing for
    // each action is clicked at its centre. A missing bar, action or widget fails at once.
    void clickToolbarButton(QWidget* window, const char* name)
    {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        ASSERT_NE(bar, nullptr);
        QAction* a = bar->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        QWidget* button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Today's date from the program's Clock in ISO form, YYYY-MM-DD, the form the date box shows
    // and NP stores.
    QString today() const { return Clock::nowLocal().date().toString(Qt::ISODate); }
};

} // namespace

TEST_F(NotePadRun, ATypedNoteLandsInTheDiaryAndAnEmptyOneIsRemoved)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());

    // Opened and left with Cancel, without a word written: nothing is kept.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    QWidget* pad = notePad();
    ASSERT_NE(pad, nullptr);
    // Opened from the menu with no QSO chosen, the date box shows today.
    EXPECT_EQ(pad->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), today());
    EXPECT_EQ(notes().size(), 1) << "the day's note is made when the note pad opens";
    // Command4 leaves without saving; with nothing written, the day's note made on opening is
    // removed.
    QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notePad() == nullptr; }, 5000));
    EXPECT_TRUE(notes().isEmpty());

    // Written and closed with "OK - DONE": the note is there.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    pad = notePad();
    ASSERT_NE(pad, nullptr);
    auto* text = pad->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    ASSERT_NO_FATAL_FAILURE(clickInto(text));
    // An apostrophe in the text, stored as typed and searched for below.
    QTest::keyClicks(text, QStringLiteral("Sked O'BRIEN 14.195"));
    ASSERT_NO_FATAL_FAILURE(clickToolbarButton(pad, "Toolbar1_Button1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notePad() == nullptr; }, 5000));
    // Exactly one row: today's date with the typed text.
    EXPECT_EQ(notes(), (QList<QStringList>{{today(), QStringLiteral("Sked O'BRIEN 14.195")}}));

    // FIND with a pattern the notes do not hold.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    pad = notePad();
    ASSERT_NE(pad, nullptr);
    // Toolbar1_Button3 brings up the search box.
    ASSERT_NO_FATAL_FAILURE(clickToolbarButton(pad, "Toolbar1_Button3"));
    auto* search = pad->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    ASSERT_TRUE(search->isVisible());
    ASSERT_NO_FATAL_FAILURE(clickInto(search));
    QTest::keyClicks(search, QStringLiteral("VK9"));
    QTest::keyClick(search, Qt::Key_Return);
    auto* state = pad->findChild<QLabel*>(QStringLiteral("Label4"));
    // A pattern the notes do not hold ends straight at Finished Search.
    EXPECT_EQ(state->text().toStdString(), "Finished Search");
    // The old text away as the operator takes it: End, Shift+Home, Delete.
    ASSERT_NO_FATAL_FAILURE(clickInto(search));
    QTest::keyClick(search, Qt::Key_End);
    QTest::keyClick(search, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(search, Qt::Key_Delete);
    // Emptying the box empties the status label too.
    EXPECT_TRUE(state->text().isEmpty());
    // Lower-case o'brien finds the note typed as O'BRIEN, so the search ignores case.
    QTest::keyClicks(search, QStringLiteral("o'brien"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(state->text().toStdString(), "Found  (next?)");
    // Return again looks for a next match, finds none, and one more Return ends the search.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(state->text().toStdString(), "Nothing Found");
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(state->text().toStdString(), "Finished Search");
    QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notePad() == nullptr; }, 5000));
    // Leaving with Command4 keeps the note written earlier, since it is not empty.
    EXPECT_EQ(notes().size(), 1);
}

TEST_F(NotePadRun, OpensAtStartWhenTheSwitchIsOnAndTodayHasANote)
{
    ASSERT_TRUE(firstStart());
    // Quit, so today's note can be put into NP directly.
    quit();
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/Notepad.mdb")));
        // Today's date is bound as a parameter, so it matches the date the note pad looks for.
        db->exec(QStringLiteral("INSERT INTO NP (DATE, NOTE) VALUES (?, 'QRV 6m opening')"), {today()});
    }
    // Switch off: nothing opens.
    setIni(QStringLiteral("MENUOPTIONS"), QStringLiteral("NPON"), QStringLiteral("0"));
    ASSERT_TRUE(start());
    EXPECT_EQ(notePad(), nullptr);
    quit();
    // NPON set to -1 turns opening at start on, where 0 kept it off.
    setIni(QStringLiteral("MENUOPTIONS"), QStringLiteral("NPON"), QStringLiteral("-1"));
    ASSERT_TRUE(start());
    QWidget* pad = notePad();
    ASSERT_NE(pad, nullptr);
    // The pad opens with today's note text.
    EXPECT_EQ(pad->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText(), QStringLiteral("QRV 6m opening"));
}

TEST_F(NotePadRun, WithoutItsFileTheOperatorIsToldAndNothingOpens)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    // Notepad.mdb is removed while the program runs.
    ASSERT_TRUE(QFile::remove(folder_.file(QStringLiteral("Logs/Notepad.mdb"))));
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    EXPECT_EQ(notePad(), nullptr);
    ASSERT_FALSE(prompter_->shown().empty());
    // The message names the file as Logs/NotePad.MDB, spelled in that case.
    EXPECT_EQ(prompter_->shown().back().text, QStringLiteral("File Missing:-  ") + folder_.file(QStringLiteral("Logs/NotePad.MDB")));
    // The attempt does not make the file again.
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("Logs/Notepad.mdb"))));
}

TEST_F(NotePadRun, OpensOnTheDayOfTheQsoShownOrOnTodayForANewOne)
{
    // One seeded QSO on a past day, so its day differs from today.
    const test::SeedQso qsos[] = {{"DL1ABC", "2024-03-14", "1200", 14.0, "CW", ""}};
    ASSERT_NO_FATAL_FAILURE(startWith({}, qsos));
    // A new QSO being typed: today.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    ASSERT_NE(notePad(), nullptr);
    // While a new QSO is being typed, the date box shows today.
    EXPECT_EQ(notePad()->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), today());
    QTest::mouseClick(notePad()->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return notePad() == nullptr; }, 5000));
    // The QSO of 14 March chosen on the log page: that day.
    QTableView* page = frame_->pageForm()->PageGrid();
    // A click on the first row of the page grid picks the seeded QSO.
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, page->visualRect(page->model()->index(0, 0)).center());
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuNotePadEdit"));
    ASSERT_NE(notePad(), nullptr);
    // The date box now takes the QSO's own day, not today.
    EXPECT_EQ(notePad()->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("2024-03-14"));
}
