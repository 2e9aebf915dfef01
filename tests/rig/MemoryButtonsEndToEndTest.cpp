// The memory buttons, bank arrows, tuning arrows and keys of the Icom window
// in the running program, by mouse and keys, against a scripted radio on a
// pty: what the radio hears, what the operator sees, what rig.MDB holds.
#include "RigProgramFixture.h"

#include "platform/db/Database.h"
#include "rig/frame/RigDatabase.h"
#include "support/Unwritable.h"


#include <QDrag>
#include <QGroupBox>
#include <QLocale>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>

using namespace qv;

namespace {

class MemoryButtons : public test::RigProgramTest {
protected:
    QPushButton* button(QWidget* w, int i)
    {
        return in<QPushButton>(w, QStringLiteral("CustomFreq_%1").arg(i).toLatin1().constData());
    }
    // The right button on a memory button opens the pop-up menu at the mouse.
    QMenu* rightClick(QWidget* w, int i)
    {
        QPushButton* b = button(w, i);
        QTest::mouseClick(b, Qt::RightButton, {}, b->rect().center());
        auto* menu = in<QMenu>(w, "mnupopup");
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        return menu;
    }
    void choose(QMenu* menu, const char* item)
    {
        QAction* a = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        ASSERT_TRUE(a->isEnabled()) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
    }
    void arrow(QWidget* w, const char* name)
    {
        auto* a = in<QToolButton>(w, name);
        ASSERT_NE(a, nullptr);
        QTest::mouseClick(a, Qt::LeftButton, {}, a->rect().center());
    }
    // Memories by number, as "Freq1 Mode".
    QString memory(int memNr)
    {
        // Read-write: a write refused half-way leaves a journal only a writer rolls back.
        auto db = Database::open(folder_.file("Data/rig.MDB"));
        QSqlQuery q = db->exec("SELECT Freq1, Mode FROM Memories WHERE Mem_Nr = ?", {memNr});
        return q.next() ? q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() : QStringLiteral("<no row>");
    }
    void addMemory(QWidget* w, int i, const char* mhz)
    {
        prompter_->answerInput(mhz);
        ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, i), "mnuCustomFrequency"));
    }
    QString rigRows()
    {
        auto db = Database::open(folder_.file("Data/rig.MDB"), Database::Mode::ReadOnly);
        QString out;
        QSqlQuery q = db->exec("SELECT Mem_Nr, Freq1, Mode, Remarks FROM Memories ORDER BY Mem_Nr");
        while (q.next())
            out += QStringLiteral("%1|%2|%3|%4\n").arg(q.value(0).toString(), q.value(1).toString(),
                                                        q.value(2).toString(), q.value(3).toString());
        QSqlQuery b = db->exec("SELECT Bank_Nr, Comment FROM Banks ORDER BY Bank_Nr");
        while (b.next())
            out += QStringLiteral("B%1|%2\n").arg(b.value(0).toString(), b.value(1).toString());
        return out;
    }
    // Frames the radio heard from `from` on, as their command and data.
    QStringList heardSince(int from)
    {
        QStringList out;
        for (const QString& f : radio->heard().mid(from))
            out << f.mid(12, f.size() - 12 - 3);
        return out;
    }
    // The radio tuned, its answer to the last enquiry read back: the display
    // shows it (answers to earlier enquiries have come in before).
    void waitRadio(qint64 hz, int mode, QWidget* w = nullptr)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return radio->frequency() == hz && radio->mode() == mode && !radio->heard().isEmpty()
                    && (radio->heard().last().mid(12, 2) == "03" || radio->heard().last().mid(12, 2) == "04");
            },
            5000))
            << radio->frequency() << " " << int(radio->mode());
        if (w) {
            const QString want = rig::vfoDisplayText(double(hz) / 1e6);
            ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == want; }, 3000));
        }
    }
};

} // namespace

TEST_F(MemoryButtons, PopupEditsStoreOnTheBankStepAndAClickTunesTheRadio)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    auto* info = in<QLabel>(w, "lblInfo");
    auto* bankName = in<QLabel>(w, "lblMemoryBank");
    EXPECT_EQ(bankName->text(), QStringLiteral("Mem. Bank # 0"));
    const QString before = rigRows();

    // An empty button: only the add items.
    QMenu* menu = rightClick(w, 0);
    EXPECT_EQ(info->text(), QStringLiteral("Mem. 0 "));
    EXPECT_EQ(menu->title(), QStringLiteral("Popup"));
    EXPECT_FALSE(menu->findChild<QAction*>("mnuPopupEdit")->isEnabled());
    EXPECT_FALSE(menu->findChild<QAction*>("mnuPopupEditComment")->isEnabled());
    EXPECT_EQ(menu->findChild<QAction*>("mnuCustomFrequency")->text(), QStringLiteral("Add  Frequency"));
    prompter_->answerInput("abc");
    ASSERT_NO_FATAL_FAILURE(choose(menu, "mnuCustomFrequency"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("ENTER ONLY VALID FREQUENCY"));
    EXPECT_EQ(button(w, 0)->text(), QString());
    prompter_->answerInput("7.074");
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 0), "mnuCustomFrequency"));
    EXPECT_EQ(button(w, 0)->text(), QStringLiteral("7.07400"));
    prompter_->answerInput("ssb");
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 0), "mnuPopupEditMode"));
    prompter_->answerInput("Twelve chars");
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 0), "mnuPopupAddComment"));
    EXPECT_EQ(info->text(), QStringLiteral("Mem. 0 Twelve cha"));
    prompter_->answerInput("  Forty  ");
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 0), "mnuPopupRename"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Rename Memory Bank: 0 ?"));
    EXPECT_EQ(bankName->text(), QStringLiteral("Forty"));

    // Properties of the button show what it holds.
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 0), "mnuProperties"));
    auto* props = in<QGroupBox>(w, "Propertiesframe");
    EXPECT_TRUE(props->isVisible());
    EXPECT_EQ(in<QLabel>(w, "Datalabel_0")->text(), QStringLiteral("Memory #: 0"));
    EXPECT_EQ(in<QLabel>(w, "Datalabel_1")->text(), QStringLiteral("Bank #:0"));
    EXPECT_EQ(in<QLabel>(w, "Datalabel_3")->text(), QStringLiteral("Frequency: 7.07400"));
    EXPECT_EQ(in<QLabel>(w, "Datalabel_4")->text(), QStringLiteral("Mode: LSB"));
    EXPECT_EQ(in<QLabel>(w, "Datalabel_5")->text(), QStringLiteral("Comment: Twelve cha"));
    ASSERT_NO_FATAL_FAILURE(click(in<QPushButton>(w, "Command17")));
    EXPECT_FALSE(props->isVisible());

    // The up arrow stores bank 0 and shows bank 1; only bank 0's rows changed.
    ASSERT_NO_FATAL_FAILURE(arrow(w, "UpDown6_Up"));
    EXPECT_EQ(bankName->text(), QStringLiteral("Mem. Bank # 1"));
    EXPECT_EQ(button(w, 0)->text(), QString());
    QStringList changed;
    const QStringList a = before.split('\n'), b = rigRows().split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed << b[i];
    EXPECT_EQ(changed, QStringList({"0|7.074|LSB|Twelve cha", "B0|Forty"}));

    // Back to bank 0; a left click tunes the radio: 05, the pause, 06 with LSB.
    ASSERT_NO_FATAL_FAILURE(arrow(w, "UpDown6_Down"));
    EXPECT_EQ(button(w, 0)->text(), QStringLiteral("7.07400"));
    const int from = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(click(button(w, 0)));
    EXPECT_EQ(info->text(), QStringLiteral("Mem. 0 Twelve cha"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(7074000, 0x00));
    const QStringList heard = heardSince(from);
    const int tune = int(heard.indexOf("05 00 40 07 07 00"));
    const int mode = int(heard.indexOf("06 00"));
    ASSERT_GE(tune, 0) << heard.join(" / ").toStdString();
    EXPECT_GT(mode, tune) << heard.join(" / ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLineEdit>(w, "VFO")->text() == "7.074 00"; }, 3000));
}

TEST_F(MemoryButtons, ArrowsAndKeysTuneByTheirStepsAndSwitchTheSideband)
{
    radio->setFrequency(14005000);
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    auto* vfo = in<QLineEdit>(w, "VFO");
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "USB"; }, 3000));

    // 10 kHz down from 14.005 in USB: 13.995, then LSB after the pause.
    int from = int(radio->heard().size());
    ASSERT_NO_FATAL_FAILURE(arrow(w, "UpDown2_Down"));
    EXPECT_EQ(vfo->text(), QStringLiteral("13.995 00"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(13995000, 0x00, w));
    QStringList heard = heardSince(from);
    EXPECT_LT(heard.indexOf("05 00 50 99 13 00"), heard.indexOf("06 00")) << heard.join(" / ").toStdString();
    ASSERT_GE(heard.indexOf("05 00 50 99 13 00"), 0) << heard.join(" / ").toStdString();

    // The keys go to whichever control has the focus; the window sees them first.
    ASSERT_NO_FATAL_FAILURE(click(vfo));
    // The arrow left the step at 10 kHz: Ctrl+Up tunes by it.
    QTest::keyClick(vfo, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(vfo->text(), QStringLiteral("14.005 00"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(14005000, 0x00, w));
    // Ctrl+Right: 1 kHz; Ctrl+Down.
    QTest::keyClick(vfo, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(vfo->text(), QStringLiteral("14.004 00"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(14004000, 0x00, w));
    // Ctrl+Left twice: 100 kHz.
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(vfo->text(), QStringLiteral("14.104 00"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(14104000, 0x00, w)) << "the keys switch no sideband";
    // Up without Ctrl is left to the control.
    QTest::keyClick(vfo, Qt::Key_Up);
    EXPECT_EQ(vfo->text(), QStringLiteral("14.104 00"));

    // A burst of key steps: the radio ends where the display is.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(vfo, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(vfo->text(), QStringLiteral("11.104 00"));
    ASSERT_NO_FATAL_FAILURE(waitRadio(11104000, 0x00, w));
}

// Ctrl+Up held down: the keyboard repeats it 30 times a second while each
// tune waits its pause and read-back on the line. The radio's answers to the
// earlier read-backs come in meanwhile; none may put the display (and so the
// next step) back on an older frequency: every repeat is one step up, and the
// radio ends where the display does.
TEST_F(MemoryButtons, AHeldTuningKeyIsNeverPutBackByAnOlderAnswer)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    auto* vfo = in<QLineEdit>(w, "VFO");
    ASSERT_NO_FATAL_FAILURE(click(vfo));
    // 1 kHz: Ctrl+Right from any step goes finer until it stays.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(vfo, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(vfo, Qt::Key_Left, Qt::ControlModifier);
    const int presses = 60;
    QStringList shown;
    for (int i = 0; i < presses; ++i) {
        QTest::simulateEvent(vfo, true, Qt::Key_Up, Qt::ControlModifier, QString(), i > 0);
        shown << vfo->text();
        QTest::qWait(33);
    }
    QTest::simulateEvent(vfo, false, Qt::Key_Up, Qt::ControlModifier, QString(), false);
    // Every press one step further up, whatever came in between.
    QStringList wanted;
    QString first = shown.value(0);
    const qint64 step = qint64(std::llround(first.remove(' ').toDouble() * 1e6)) - 14074000;
    ASSERT_GT(step, 0) << shown.value(0).toStdString();
    for (int i = 0; i < presses; ++i)
        wanted << rig::vfoDisplayText(double(14074000 + (i + 1) * step) / 1e6);
    EXPECT_EQ(shown, wanted);
    const qint64 last = 14074000 + presses * step;
    ASSERT_NO_FATAL_FAILURE(waitRadio(last, 0x01, w));
    QTest::qWait(300);
    EXPECT_EQ(vfo->text(), rig::vfoDisplayText(double(last) / 1e6));
}

// The hand goes through the window system, as the operator's does: pressed
// on the display, moved past the drag distance, on to button 3, let go there
// (the drag runs its own loop, which takes the hand's later moves). The
// offscreen platform has no drag and drop (its drag ends at once, dropping
// nothing): the test runs once more under xvfb (its own ctest entry).
TEST_F(MemoryButtons, DragFromTheDisplayStoresFrequencyAndMode)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform drops nothing; run on an X server (its own ctest entry)";
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    ASSERT_NO_FATAL_FAILURE(connectRig(w, pty.rigLink()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return in<QLabel>(w, "txtMode")->text() == "USB"; }, 3000));
    auto* vfo = in<QLineEdit>(w, "VFO");
    QPushButton* target = button(w, 3);
    ASSERT_TRUE(target->isVisible());
    QWindow* win = w->window()->windowHandle();
    ASSERT_NE(win, nullptr);
    const auto at = [win](QWidget* c, QPoint p) { return win->mapFromGlobal(c->mapToGlobal(p)); };
    const QPoint drop = at(target, target->rect().center());
    bool dropped = false;
    QTimer::singleShot(200, target, [&] {
        QTest::mouseMove(win, drop);
        QTest::mouseRelease(win, Qt::LeftButton, {}, drop);
        dropped = true;
    });
    const QPoint from(10, vfo->height() / 2);
    QTest::mousePress(win, Qt::LeftButton, {}, at(vfo, from));
    QTest::mouseMove(win, at(vfo, from + QPoint(3 * QApplication::startDragDistance(), 0)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dropped; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !target->text().isEmpty(); }, 3000));
    EXPECT_EQ(target->text(), QStringLiteral("14.07400"));
    EXPECT_EQ(target->property("Tag").toString(), QStringLiteral("USB"));
    // The display lets go of its selection after the drag.
    EXPECT_FALSE(vfo->hasSelectedText());
    EXPECT_EQ(vfo->cursorPosition(), 0);
}

TEST_F(MemoryButtons, ResetAllUnderADecimalCommaIsStoredWhenTheProgramEnds)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(w, 5), "mnupopupResetAll"));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Reset Default Frequencies?"));
    EXPECT_EQ(button(w, 0)->text(), QStringLiteral("1,800"));
    EXPECT_EQ(button(w, 11)->text(), QStringLiteral("432,200"));
    quit();
    QLocale::setDefault(old);
    auto db = Database::open(folder_.file("Data/rig.MDB"), Database::Mode::ReadOnly);
    QSqlQuery q = db->exec("SELECT Freq1, Mode FROM Memories WHERE Mem_Nr < 12 ORDER BY Mem_Nr");
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + " " + q.value(1).toString();
    EXPECT_EQ(rows, QStringList({"1.8 CW", "3.5 CW", "7 CW", "10.1 CW", "14.25 SSB", "18.068 CW", "21.2 SSB",
                                 "24.9 CW", "28.5 SSB", "50.11 SSB", "144.3 SSB", "432.2 SSB"}));
}

TEST_F(MemoryButtons, ARigWindowOpenedAtStartIsClosedAndStoredAtExit)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    // Started with the program from now on.
    if (!in<QTabWidget>(w, "SettingsTab")->isVisible()) {
        ASSERT_NO_FATAL_FAILURE(clickRigMenu(w, "mnuRigSettings"));
    }
    ASSERT_NO_FATAL_FAILURE(clickTab(w, "Start"));
    ASSERT_NO_FATAL_FAILURE(click(in<QCheckBox>(w, "chkStartRig")));
    quit();
    ASSERT_TRUE(start());
    QWidget* again = frame_->findChild<QWidget*>(QStringLiteral("frmRigControl"));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again->isVisible(); }, 3000));
    prompter_->answerInput("10.1");
    ASSERT_NO_FATAL_FAILURE(choose(rightClick(again, 2), "mnuCustomFrequency"));
    // Only the window's close writes the shown bank back.
    quit();
    auto db = Database::open(folder_.file("Data/rig.MDB"), Database::Mode::ReadOnly);
    EXPECT_DOUBLE_EQ(db->scalar("SELECT Freq1 FROM Memories WHERE Mem_Nr = 2").toDouble(), 10.1);
}

// Two rig windows on the same bank: each stores only the buttons it changed,
// and a button both changed is stored over the other's only when the operator
// says so.
TEST_F(MemoryButtons, TwoWindowsOnOneBankKeepEachOthersMemories)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    QWidget* first = openIcom();
    ASSERT_NE(first, nullptr);
    chooseMenu("mnuRigType1");
    QWidget* second = frame_->findChild<QWidget*>(QStringLiteral("frmRigControl2"));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->isVisible(); }, 3000));
    auto* bank1 = in<QLabel>(first, "lblMemoryBank");
    auto* bank2 = in<QLabel>(second, "lblMemoryBank");
    ASSERT_EQ(bank1->text(), QStringLiteral("Mem. Bank # 0"));
    ASSERT_EQ(bank2->text(), QStringLiteral("Mem. Bank # 0"));

    // The first window stores memories 1 and 3 with its bank step.
    ASSERT_NO_FATAL_FAILURE(addMemory(first, 1, "7.074"));
    ASSERT_NO_FATAL_FAILURE(addMemory(first, 3, "14.074"));
    ASSERT_NO_FATAL_FAILURE(arrow(first, "UpDown6_Up"));
    ASSERT_EQ(memory(1), QStringLiteral("7.074 "));
    ASSERT_EQ(memory(3), QStringLiteral("14.074 "));
    // The second still shows bank 0 as it was; its step changes nothing there,
    // but stores the one button it changed.
    ASSERT_NO_FATAL_FAILURE(addMemory(second, 7, "10.136"));
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(arrow(second, "UpDown6_Up"));
    EXPECT_EQ(bank2->text(), QStringLiteral("Mem. Bank # 1"));
    EXPECT_EQ(memory(1), QStringLiteral("7.074 "));
    EXPECT_EQ(memory(3), QStringLiteral("14.074 "));
    EXPECT_EQ(memory(7), QStringLiteral("10.136 "));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join('|').toStdString();

    // Both change memory 13 of bank 1: the first stores; the second is asked,
    // and No keeps the first's and says so.
    ASSERT_NO_FATAL_FAILURE(addMemory(first, 1, "21.074"));
    ASSERT_NO_FATAL_FAILURE(addMemory(second, 1, "28.074"));
    ASSERT_NO_FATAL_FAILURE(arrow(first, "UpDown6_Down"));
    ASSERT_EQ(memory(13), QStringLiteral("21.074 "));
    prompter_->clear();
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(arrow(second, "UpDown6_Down"));
    ASSERT_EQ(shownTexts().size(), 1) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(shownTexts().first().startsWith(
        QStringLiteral("Memory 13 was stored as 21.07400  by another window since this one showed it.")))
        << shownTexts().first().toStdString();
    EXPECT_EQ(memory(13), QStringLiteral("21.074 "));
    EXPECT_EQ(in<QLabel>(second, "lblInfo")->text(), QStringLiteral("Memory 13 kept as another window stored it"));
    // The second window now shows bank 0 as stored, the first window's memories in it.
    EXPECT_EQ(button(second, 1)->text(), QStringLiteral("7.07400"));
    EXPECT_EQ(button(second, 3)->text(), QStringLiteral("14.07400"));
}

// rig.MDB read-only: an edit is refused on the bank step and told; once the
// file can be written again the same step stores it; an edit the window
// cannot store when it closes is told then.
TEST_F(MemoryButtons, AReadOnlyRigDatabaseIsToldAtTheStepAndAtCloseAndWrittenOnceItCanBe)
{
    ASSERT_NO_FATAL_FAILURE(startWithAutoDate());
    const QString rigFile = folder_.file("Data/rig.MDB");
    auto locked = std::make_unique<test::Unwritable>(rigFile);
    if (!locked->held())
        GTEST_SKIP() << "the file system cannot make rig.MDB unwritable here";
    QWidget* w = openIcom();
    ASSERT_NE(w, nullptr);
    auto* info = in<QLabel>(w, "lblInfo");
    ASSERT_NO_FATAL_FAILURE(addMemory(w, 2, "3.573"));
    ASSERT_NO_FATAL_FAILURE(arrow(w, "UpDown6_Up"));
    EXPECT_TRUE(info->text().startsWith(QStringLiteral("Bank 0 not stored"))) << info->text().toStdString();
    EXPECT_EQ(in<QLabel>(w, "lblMemoryBank")->text(), QStringLiteral("Mem. Bank # 0"));
    EXPECT_EQ(memory(2), QStringLiteral("0 "));

    // Writable again: the next step stores through a connection that can write.
    locked.reset();
    ASSERT_NO_FATAL_FAILURE(arrow(w, "UpDown6_Up"));
    EXPECT_EQ(in<QLabel>(w, "lblMemoryBank")->text(), QStringLiteral("Mem. Bank # 1"));
    EXPECT_EQ(memory(2), QStringLiteral("3.573 "));

    // Read-only again, an edit on bank 1, and the program ends: the operator is told.
    locked = std::make_unique<test::Unwritable>(rigFile);
    ASSERT_TRUE(locked->held());
    ASSERT_NO_FATAL_FAILURE(addMemory(w, 4, "5.357"));
    prompter_->clear();
    quit();
    bool told = false;
    for (const QString& t : shownTexts())
        told = told || (t.contains(QStringLiteral("the memories changed in this window were not stored (memory 16)"))
                        && t.contains(QStringLiteral("Bank 1 not stored")));
    EXPECT_TRUE(told) << shownTexts().join('|').toStdString();
    locked.reset();
    EXPECT_EQ(memory(16), QStringLiteral("0 "));
}
