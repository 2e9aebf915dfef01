// The entry window's steps, keys and clicks that reach windows of other parts of
// the program: the callbook, the QSL manager, HamCap, the map, the spot window,
// the rotator, the band chart and the info links; and the prefix panel's years.
#include "ProgramFixture.h"

#include "mainwindow/LogMdi.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qv;

namespace {

// Fixture for the entry-window tests. Its helpers act on the program that test::ProgramTest runs,
// through folder_, frame_, form(), child and shownTexts, and none of them starts that program.
class EntryNeighbours : public test::ProgramTest {
protected:
    // A key of the settings file set as an operator's editor would, in its section.
    void setSetting(const QString& section, const QString& key, const QString& value)
    {
        QString text = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
        // The pattern matches key= at the start of the text or after a newline, up to the line
        // end, and it searches the whole file rather than one section. The key is escaped, so dots
        // or brackets in it match literally. Example: "\nCallbookSource=Old" becomes
        // "\nCallbookSource=Ham Call", with \1 keeping the newline.
        const QRegularExpression line(QStringLiteral("(^|\n)") + QRegularExpression::escape(key) + QStringLiteral("=[^\r\n]*"));
        // If the key is absent, a new section header and the key are appended with CRLF endings,
        // even when that section already appears earlier in the file.
        if (text.contains(line))
            text.replace(line, QStringLiteral("\\1") + key + QLatin1Char('=') + value);
        else
            text += QStringLiteral("\r\n[") + section + QStringLiteral("]\r\n") + key + QLatin1Char('=') + value + QStringLiteral("\r\n");
        // The shown test calls this between quit() and start(), so the program reads the changed
        // file when it starts again.
        folder_.write(QStringLiteral("Quorvane.ini"), text.toLatin1());
    }
    QString focusedName() const
    {
        // Gives an empty name when no widget has focus, so a comparison fails instead of
        // dereferencing null.
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    void menu(const char* name)
    {
        // ASSERT_NO_FATAL_FAILURE returns only from this helper; the calling test goes on after a
        // fatal failure in chooseMenu.
        ASSERT_NO_FATAL_FAILURE(chooseMenu(name));
    }
    QWidget* infoLinkWindow() const
    {
        // Only visible MDI subwindows whose widget is named frmLinkQSO count, so a link window
        // that is closed but still listed gives nullptr. The close wait in the notepad test
        // depends on this.
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == QLatin1String("frmLinkQSO"))
                return sub->widget();
        return nullptr;
    }
    void enterCall(const QString& call)
    {
        // Clicking into the callsign box first makes the keystrokes land there. The tests below
        // rely on Return to set off what follows a callsign.
        QLineEdit* box = form()->box(QsoField::Callsign);
        ASSERT_NO_FATAL_FAILURE(clickInto(box));
        QTest::keyClicks(box, call);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString info() const { return child<QLabel>("lblinfo")->text(); }
    // Matches by substring against every text the fixture has recorded so far, so a message shown
    // earlier in the test also counts.
    bool told(const QString& part) const
    {
        for (const QString& t : shownTexts())
            if (t.contains(part))
                return true;
        return false;
    }
};

} // namespace

TEST_F(EntryNeighbours, AutomaticStepsWhoseWindowIsMissingTellTheOperatorAndTheRoadGoesOn)
{
    startWithAutoDate();
    // Both automatic look-ups are switched on through their menu entries before any callsign is
    // entered.
    menu("mnuManagerAuto");
    menu("mnuHamCapAutoDisplay");
    // Confirms that the menu entry turned the display on, so an unchecked entry later can only
    // come from the look-up itself.
    ASSERT_TRUE(frame_->menuEntry(QStringLiteral("mnuHamCapAutoDisplay"))->isChecked());
    enterCall(QStringLiteral("dl1abc"));
    // HamCap answers as its own look-up does without the program: told once, switched off.
    EXPECT_TRUE(told(QStringLiteral(" HamCap is not installed"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(frame_->menuEntry(QStringLiteral("mnuHamCapAutoDisplay"))->isChecked());
    // The QSL manager look-up comes up with the answer of the log's own table.
    QWidget* lookup = nullptr;
    // Unlike infoLinkWindow, this search does not require visibility, and the last matching
    // subwindow wins.
    for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == QLatin1String("frmManagerlookup"))
            lookup = sub->widget();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->findChild<QPlainTextEdit*>(QStringLiteral("Text2"))->toPlainText(), QStringLiteral("QSL Manager Not Found"));
    // Whatever the look-ups report, the info line must carry no "not available" note.
    EXPECT_FALSE(info().contains(QStringLiteral("not available"))) << info().toStdString();
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Fed. Rep. of Germany"));
    // Focus ending in the band list shows that the entry steps went on past the failed look-up.
    EXPECT_EQ(focusedName(), QStringLiteral("BandList"));
    // The next callsign typed starts with an empty message line.
    ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::Callsign)));
    // One key typed into the callsign box is enough to empty the message line.
    QTest::keyClick(form()->box(QsoField::Callsign), Qt::Key_X);
    EXPECT_TRUE(info().isEmpty());
}

TEST_F(EntryNeighbours, ACdRomCallbookThatIsNotThereIsToldOnEnter)
{
    // A first start followed by quit leaves the settings file that setSetting edits.
    ASSERT_TRUE(firstStart());
    quit();
    // A settings file of an installation that used the HamCall CD-ROM.
    setSetting(QStringLiteral("USER"), QStringLiteral("CallbookSource"), QStringLiteral("Ham Call"));
    ASSERT_TRUE(start());
    // The entry toggles, so it is chosen only when unchecked; the callbook is then on, whatever
    // state the start left it in.
    if (!frame_->menuEntry(QStringLiteral("mnuCallbookON"))->isChecked())
        menu("mnuCallbookON");
    enterCall(QStringLiteral("G3XYZ"));
    // The callbook window says so: this computer has no HamCall library.
    QPlainTextEdit* listing = nullptr;
    // The callbook form is a top-level window, not an MDI subwindow, so topLevelWidgets is
    // searched, and only a visible one is accepted.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QRZForm") && w->isVisible())
            listing = w->findChild<QPlainTextEdit*>(QStringLiteral("AddressList"));
    ASSERT_NE(listing, nullptr);
    EXPECT_TRUE(listing->toPlainText().contains(QStringLiteral("Ham Call is not installed on this computer")))
        << listing->toPlainText().toStdString();
    // The Code box is still filled even though the callbook failed.
    EXPECT_EQ(form()->box(QsoField::Code)->text(), QStringLiteral("223"));
}

TEST_F(EntryNeighbours, TheLogsQslManagerGoesIntoTheRemarksOfTheSavedQso)
{
    startWithAutoDate();
    {
        // The manager row goes into the log's own QSL.MDB. The database handle lives only inside
        // this block, before the program is used.
        const QString qsl = folder_.file(QStringLiteral("Logs/G4ABC/QSL.MDB"));
        ASSERT_TRUE(QFileInfo::exists(qsl));
        auto db = Database::open(qsl);
        db->exec(QStringLiteral("INSERT INTO Manager (DX, Manager) VALUES (?, ?)"),
                 {QStringLiteral("ZS6XYZ"), QStringLiteral("DJ9ZZ")});
    }
    // With these three entries on, each Return on a callsign saves a QSO, as the two rows checked
    // below show.
    menu("SuperSpeed");
    menu("AutoReports");
    menu("mnuManagerAutoadd");
    // Typed in lower case; the saved row shows it upper-cased and still matched to the row added
    // above.
    enterCall(QStringLiteral("zs6xyz"));
    // This callsign has no manager row, so its empty Remarks show that the remark is not carried
    // over from the previous QSO.
    enterCall(QStringLiteral("G3ABC"));
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Remarks FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(saved.size(), 2) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0], (QStringList{"ZS6XYZ", "QSL Via DJ9ZZ"}));
    EXPECT_EQ(saved[1], (QStringList{"G3ABC", ""}));
}

TEST_F(EntryNeighbours, KeysAndClicksForMissingWindowsTellTheOperator)
{
    ASSERT_TRUE(firstStart());
    // Keys reach the window the operator works in: the frame is the active one.
    QApplication::setActiveWindow(frame_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    enterCall(QStringLiteral("JA1XYZ"));
    // The country label confirms that the Return was handled before any case runs.
    ASSERT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Japan"));
    QLineEdit* call = form()->box(QsoField::Callsign);
    // Each case has a label for the failure output, the action, and the prefix its prompt must
    // start with. The loop needs no change when entries are added.
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* message;
    } const cases[] = {
        {"antenna button",
         [&] { QTest::mouseClick(child<QPushButton>("Command21"), Qt::LeftButton); }, "Rotator control is not available"},
    };
    for (const Case& c : cases) {
        // The count is taken before each action, so every case must add at least one prompt, and
        // only the newest prompt is checked.
        const qsizetype before = prompter_->shown().size();
        c.act();
        ASSERT_GT(prompter_->shown().size(), before) << c.what;
        EXPECT_TRUE(prompter_->shown().back().text.startsWith(QString::fromLatin1(c.message)))
            << c.what << ": " << prompter_->shown().back().text.toStdString();
    }
    // Nothing was typed by the keys.
    EXPECT_EQ(call->text(), QStringLiteral("JA1XYZ"));
    // A click on the country name charts the entity's QSOs per band.
    QTest::mouseClick(child<QLabel>("Countrylabel_0"), Qt::LeftButton);
    // A window of its own of the frame, so that a report it is opened from
    // never covers it.
    QWidget* chart = frame_->findChild<QWidget*>(QStringLiteral("frmDXCCGraph"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(chart, nullptr);
    // isWindow is true, so the chart is a separate window even though the frame is its parent.
    EXPECT_TRUE(chart->isWindow());
    EXPECT_TRUE(chart->isVisible());
    // A double-click on a field caption opens the InfoLink window on the callsign.
    QTest::mouseDClick(child<QLabel>("Loglabel_0"), Qt::LeftButton);
    QWidget* links = infoLinkWindow();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))->text(), QStringLiteral("JA1XYZ"));
}

TEST_F(EntryNeighbours, AnInfoLinkInTheShippedNotepadOpensItsWindowOnEnter)
{
    ASSERT_TRUE(firstStart());
    const QString notepad = folder_.file(QStringLiteral("Logs/Notepad.mdb"));
    ASSERT_TRUE(QFileInfo::exists(notepad));
    {
        auto db = Database::open(notepad);
        // File is passed as a null QString; only Callsign and Notes are checked afterwards.
        db->exec(QStringLiteral("INSERT INTO LINKS (Callsign, Notes, File) VALUES (?, ?, ?)"),
                 {QStringLiteral("VK9XX"), QStringLiteral("DXpedition"), QString()});
    }
    enterCall(QStringLiteral("VK9XX"));
    // The InfoLink window comes up with the link.
    QWidget* links = infoLinkWindow();
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))->text(), QStringLiteral("VK9XX"));
    EXPECT_EQ(links->findChild<QPlainTextEdit*>(QStringLiteral("txtNotes"))->toPlainText(), QStringLiteral("DXpedition"));
    ASSERT_NO_FATAL_FAILURE(activate());
    // (a click into it, then Ctrl+F4 as the operator closes it)
    ASSERT_NO_FATAL_FAILURE(clickInto(links->findChild<QLineEdit*>(QStringLiteral("txtCallsign"))));
    // Ctrl+F4 goes to the QMdiSubWindow that holds the link widget, which is the subwindow close
    // shortcut.
    QTest::keyClick(links->parentWidget(), Qt::Key_F4, Qt::ControlModifier);
    // Polls for up to 3000 ms until no visible link window is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return infoLinkWindow() == nullptr; }, 3000));
    // Emptying the callsign box makes the next enterCall type into an empty box rather than append
    // to VK9XX.
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::Callsign), QString()));
    enterCall(QStringLiteral("VK2XX"));
    // VK2XX has no LINKS row.
    EXPECT_EQ(infoLinkWindow(), nullptr) << "a callsign without a link brings nothing up";
    EXPECT_TRUE(info().isEmpty()) << info().toStdString();
}

TEST_F(EntryNeighbours, AnInfoLinkOfADamagedNotepadIsNoError)
{
    ASSERT_TRUE(firstStart());
    quit();
    // The bytes replace the notepad while the program is stopped, so the next start finds a file
    // that is not a database.
    folder_.write(QStringLiteral("Logs/Notepad.mdb"), "not a database");
    ASSERT_TRUE(start());
    const qsizetype before = prompter_->shown().size();
    enterCall(QStringLiteral("VK9XX"));
    // No prompt is added: with the damaged notepad, the lookup shows nothing. The message line
    // stays empty and the Code box is still filled.
    EXPECT_EQ(prompter_->shown().size(), before);
    EXPECT_TRUE(info().isEmpty());
    EXPECT_EQ(form()->box(QsoField::Code)->text(), QStringLiteral("35"));
}

TEST_F(EntryNeighbours, TheYearListResolvesAPrefixAsAtTheStartOfTheYearPicked)
{
    ASSERT_TRUE(firstStart());
    auto* prefixFrame = child<QFrame>("SearchPrefixFrame");
    ASSERT_TRUE(prefixFrame->isVisible());
    QLineEdit* prefix = child<QLineEdit>("SearchPrefixText");
    ASSERT_NO_FATAL_FAILURE(clickInto(prefix));
    QTest::keyClicks(prefix, QStringLiteral("dl"));
    auto* years = child<QListWidget>("List1");
    // Command20 shows the year list; the checks expect the current year first and 1945 last.
    QTest::mouseClick(child<QPushButton>("Command20"), Qt::LeftButton);
    ASSERT_TRUE(years->isVisible());
    EXPECT_EQ(years->item(0)->text(), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(years->item(years->count() - 1)->text(), QStringLiteral("1945"));
    // A right click on SEARCH offers 2008 down to 1950.
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::RightButton);
    EXPECT_EQ(years->item(0)->text(), QStringLiteral("2008"));
    EXPECT_EQ(years->item(years->count() - 1)->text(), QStringLiteral("1950"));
    // value(0) gives nullptr when 1960 is missing, which the ASSERT stops before any dereference.
    QListWidgetItem* y1960 = years->findItems(QStringLiteral("1960"), Qt::MatchExactly).value(0);
    ASSERT_NE(y1960, nullptr);
    years->scrollToItem(y1960);
    // The item is scrolled into view first, so the centre of its rectangle lies inside the
    // viewport when the click is sent there.
    QTest::mouseClick(years->viewport(), Qt::LeftButton, {}, years->visualItemRect(y1960).center());
    // Picking 1960 hides the list and resolves "dl" as of that year. The answer differs from the
    // one at today's date checked at the end.
    EXPECT_FALSE(years->isVisible());
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Germany"));
    EXPECT_EQ(child<QLabel>("Countrylabel_7")->text(), QStringLiteral("81"));
    // The prefix typed anew is resolved at today's date.
    ASSERT_NO_FATAL_FAILURE(clickInto(prefix));
    QTest::keyClick(prefix, Qt::Key_End);
    QTest::keyClick(prefix, Qt::Key_Backspace);
    // End, Backspace and "l" give "dl" again, but as freshly typed text.
    QTest::keyClicks(prefix, QStringLiteral("l"));
    QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Fed. Rep. of Germany"));
}

TEST_F(EntryNeighbours, AClickOnTheNotificationHidesIt)
{
    ASSERT_TRUE(firstStart());
    quit();
    // A one-line list with a CRLF ending, written while the program is stopped.
    folder_.write(QStringLiteral("Data/FISTS.LST"), "DL1ABC 12345 Hans\r\n");
    ASSERT_TRUE(start());
    if (!frame_->menuEntry(QStringLiteral("mnuFistsAuto"))->isChecked())
        menu("mnuFistsAuto");
    enterCall(QStringLiteral("DL1ABC"));
    auto* note = child<QFrame>("NotificationFrame");
    ASSERT_TRUE(note->isVisible());
    // The click goes to the text label inside the frame, yet it hides the whole frame.
    QTest::mouseClick(child<QLabel>("NotificationText"), Qt::LeftButton);
    EXPECT_FALSE(note->isVisible());
}

TEST_F(EntryNeighbours, TheStartUpSearchPanelsStandBelowTheCountryPanel)
{
    ASSERT_TRUE(firstStart());
    // A 50 ms wait lets pending layout events run before any geometry is read.
    QTest::qWait(50);
    for (const char* name : {"SearchCallsignFrame", "SearchPrefixFrame"}) {
        auto* panel = child<QFrame>(name);
        // Hidden panels are skipped, so the test holds whichever panels the start shows.
        if (!panel->isVisible())
            continue;
        for (QLabel* l : form()->findChildren<QLabel*>()) {
            const QString n = l->objectName();
            if (n.startsWith(QLatin1String("Countrylabel_")) || n.startsWith(QLatin1String("VHFLabel_"))) {
                // Each label's bottom edge is mapped into form coordinates. Example: a label at y
                // 40 with height 20 gives 60, so the panel's y must be at least 60.
                EXPECT_GE(panel->y(), l->mapTo(form(), QPoint(0, l->height())).y()) << name << " over " << n.toStdString();
            }
        }
        // The panel's bottom must stay within the form's height.
        EXPECT_LE(panel->y() + panel->height(), form()->height()) << name;
    }
}
