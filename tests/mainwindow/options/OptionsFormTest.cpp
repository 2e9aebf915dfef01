// The options dialog on the real frame, driven by mouse and keys: what each
// change does to the running program, to Quorvane.ini on disk, and what the
// operator is told when a value cannot be taken.
#include "../../app/ProgramFixture.h"

#include "mainwindow/PageForm.h"
#include "settings/RotatorChoice.h"
#include "support/Immutable.h"
#include "support/program/OptionsTabs.h"
#include "support/program/TypeKeys.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

using namespace qv;

namespace {

// Runs the program in its first-start state with its main window active before each test, so the
// Options menu can be reached by mouse.
class OptionsDialog : public test::ProgramTest {
protected:
    void SetUp() override
    {
        test::ProgramTest::SetUp();
        ASSERT_TRUE(firstStart());
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // Options > "Settin&gs" by the mouse; act runs while the dialog is up and
    // must close it (an open dialog is closed with Escape afterwards).
    void inOptions(const std::function<void(QDialog&)>& act)
    {
        bool done = false;
        // The single-shot timer fires inside the modal dialog's own event loop, which chooseMenu
        // enters and does not leave until the dialog closes; an ASSERT in the lambda only returns
        // from the lambda, so done records that act ran to its end.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->objectName(), QStringLiteral("OptionsForm"));
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Options and Settings"));
            act(*dlg);
            done = true;
        });
        ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref"));
        // done stays false when no dialog opened or act stopped early on a failed assertion.
        ASSERT_TRUE(done);
    }

    template <typename T>
    static T* find(QDialog& dlg, const char* name)
    {
        // A missing child is recorded as a failure, but nullptr is still returned, so callers must
        // ASSERT before using it.
        T* w = dlg.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Shows the control's tab and types over its text.
    static void typeIn(QDialog& dlg, const char* name, const QString& text)
    {
        auto* e = find<QLineEdit>(dlg, name);
        ASSERT_NE(e, nullptr);
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(e));
        test::typeOver(e, text);
    }

    static void click(QDialog& dlg, const char* name)
    {
        auto* b = find<QAbstractButton>(dlg, name);
        ASSERT_NE(b, nullptr);
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(b));
        // A check box is clicked near its left edge, on the indicator, since a QCheckBox does not
        // take a click on blank space to the right of its caption.
        const QPoint at = qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
    }
    // Command2 is OK, Command1 is Cancel and Command6 is Save, which writes but leaves the dialog
    // open.
    static void ok(QDialog& dlg) { QTest::mouseClick(find<QPushButton>(dlg, "Command2"), Qt::LeftButton); }
    static void cancel(QDialog& dlg) { QTest::mouseClick(find<QPushButton>(dlg, "Command1"), Qt::LeftButton); }
    static void save(QDialog& dlg) { QTest::mouseClick(find<QPushButton>(dlg, "Command6"), Qt::LeftButton); }

    QString ini() const { return QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini"))); }
    // The value of a key in the settings file on disk (case-blind key).
    QString iniValue(const QString& key) const
    {
        // The key is escaped and anchored at the start of the text or of a line, and the value
        // runs to the CR or LF. The first match in any section wins; for example "f5text=QSL VIA
        // BURO" yields "QSL VIA BURO" for the key "F5text". A missing key gives an empty QString.
        const QRegularExpression line(QStringLiteral("(?:^|\n)") + QRegularExpression::escape(key) + QStringLiteral("=([^\r\n]*)"),
                                      QRegularExpression::CaseInsensitiveOption);
        const auto m = line.match(ini());
        return m.hasMatch() ? m.captured(1).trimmed() : QString();
    }
};

} // namespace

TEST_F(OptionsDialog, AFunctionKeyTextNeedsOkAndThenReachesTheFileAndTheKey)
{
    inOptions([](QDialog& dlg) {
        typeIn(dlg, "F5Text", QStringLiteral("QSL VIA BURO"));
        cancel(dlg);
    });
    // Cancel must leave both the running macro and the file without the typed text.
    EXPECT_TRUE(userConfig().options.F5Macro.isEmpty());
    EXPECT_NE(iniValue(QStringLiteral("F5text")), QStringLiteral("QSL VIA BURO"));

    inOptions([](QDialog& dlg) {
        // The reopened dialog shows nothing of the text that was cancelled.
        EXPECT_TRUE(find<QLineEdit>(dlg, "F5Text")->text().isEmpty());
        typeIn(dlg, "F5Text", QStringLiteral("QSL VIA BURO"));
        ok(dlg);
        EXPECT_FALSE(dlg.isVisible());
    });
    // On disk at once, not only at the end of the run.
    EXPECT_EQ(iniValue(QStringLiteral("F5text")), QStringLiteral("QSL VIA BURO"));
    // F5 in Remarks inserts it.
    QLineEdit* remarks = form()->box(QsoField::Remarks);
    ASSERT_NO_FATAL_FAILURE(clickInto(remarks));
    // F5 pressed in Remarks inserts the macro just stored.
    QTest::keyClick(remarks, Qt::Key_F5);
    EXPECT_EQ(remarks->text(), QStringLiteral("QSL VIA BURO"));
}

TEST_F(OptionsDialog, AColumnBoxActsAtOnceAndCancelKeepsIt)
{
    // Column 4 of the page grid is the Band column, shown by default.
    QTableView* grid = frame_->pageForm()->PageGrid();
    ASSERT_FALSE(grid->isColumnHidden(4));
    inOptions([grid](QDialog& dlg) {
        auto* band = find<QCheckBox>(dlg, "PageViewCheck_4");
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->text(), QStringLiteral("Band"));
        EXPECT_TRUE(band->isChecked());
        click(dlg, "PageViewCheck_4");
        // The column hides at the click, before OK or Cancel.
        EXPECT_TRUE(grid->isColumnHidden(4));   // while the dialog is still open
        cancel(dlg);
    });
    EXPECT_TRUE(grid->isColumnHidden(4));
    // The column setting reaches the file only when the program quits, so it is read after quit().
    quit();
    EXPECT_EQ(iniValue(QStringLiteral("PageView4")), QStringLiteral("0"));
}

TEST_F(OptionsDialog, AddBandPutsTheBandInItsPlaceInTheEntryWindowAndTheFile)
{
    inOptions([this](QDialog& dlg) {
        auto* list = find<QListWidget>(dlg, "BandList");
        ASSERT_NE(list, nullptr);
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(list));
        // 14 goes (Delete key), then comes back as 14.2 is added.
        const auto found = list->findItems(QStringLiteral("14"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        // 14 is deleted first, so adding 14.2 shows whether the band returns to its numeric place.
        QTest::keyClick(list, Qt::Key_Delete);
        ASSERT_TRUE(list->findItems(QStringLiteral("14"), Qt::MatchExactly).isEmpty());
        auto* chooser = find<QComboBox>(dlg, "cmbBand");
        // The band chooser stays hidden until the first ADD click; the second click adds the text
        // typed into it.
        EXPECT_FALSE(chooser->isVisible());
        click(dlg, "ADD1");
        ASSERT_TRUE(chooser->isVisible());
        QTest::keyClicks(chooser->lineEdit(), QStringLiteral("14.2"));
        click(dlg, "ADD1");
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        const int at = int(items.indexOf(QStringLiteral("14")));
        // at must be above 0 so that at - 1 is a valid index.
        ASSERT_GT(at, 0) << items.join(u',').toStdString();
        EXPECT_EQ(items.at(at - 1), QStringLiteral("10"));
        EXPECT_EQ(items.at(at + 1), QStringLiteral("18"));
        // A second one in the same band is refused.
        prompter_->clear();
        QTest::keyClicks(chooser->lineEdit(), QStringLiteral("14.1"));
        click(dlg, "ADD1");
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("14 MHz Band has already been added")});
        EXPECT_EQ(list->findItems(QStringLiteral("14"), Qt::MatchExactly).size(), 1);
        ok(dlg);
    });
    // The main window's band chooser, filled from the list once OK is clicked.
    auto* bands = child<QComboBox>("BandList");
    const int at = bands->findText(QStringLiteral("14"));
    ASSERT_GT(at, 0);
    EXPECT_EQ(bands->itemText(at - 1), QStringLiteral("10"));
    EXPECT_EQ(bands->itemText(at + 1), QStringLiteral("18"));
    // The file numbers the bands by their position in the main window's list, so Band<at> must
    // hold 14 and the next key 18.
    EXPECT_EQ(iniValue(QStringLiteral("Band") + QString::number(at)), QStringLiteral("14"));
    EXPECT_EQ(iniValue(QStringLiteral("Band") + QString::number(at + 1)), QStringLiteral("18"));
}

// Enter in an add box adds its entry and keeps the dialog open: nothing of the
// dialog is committed until OK, so Cancel still takes the new entries back.
// The keys go where the keyboard is once ADD is clicked, as the operator's do.
TEST_F(OptionsDialog, EnterInAnAddBoxAddsTheEntryAndStaysInTheDialog)
{
    const struct {
        const char* add;
        const char* list;
        const char* typed;
        const char* added;
    } cases[] = {
        {"Command3", "ModeList", "psk31", "PSK31"},   // ADD MODE, typed in upper case
        {"ADD1", "BandList", "70", "70"},             // ADD BAND
        {"Command4", "POWERLIST", "400", "400"},      // ADD PWR
    };
    // Records whether the dialog was still open after every case, since Enter must not close it.
    bool stayed = false;
    inOptions([&](QDialog& dlg) {
        // The operator's window is the dialog: a click on it makes it.
        ASSERT_NO_FATAL_FAILURE(test::clickWindow(&dlg));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.add);
            auto* list = find<QListWidget>(dlg, c.list);
            ASSERT_NE(list, nullptr);
            ASSERT_NO_FATAL_FAILURE(test::showTabOf(list));
            prompter_->clear();
            // ADD MODE asks about a sub-mode; Yes lets it be added.
            prompter_->answer(QMessageBox::Yes);   // a sub-mode is added
            click(dlg, c.add);
            // Keys go to whichever widget has focus after ADD, not to a named box.
            QWidget* keys = QApplication::focusWidget();
            ASSERT_NE(keys, nullptr) << "no box has the keyboard after ADD";
            test::typeText(keys, QString::fromLatin1(c.typed));
            QTest::keyClick(keys, Qt::Key_Return);
            ASSERT_TRUE(dlg.isVisible()) << "Enter closed the dialog";
            EXPECT_EQ(list->findItems(QString::fromLatin1(c.added), Qt::MatchExactly).size(), 1)
                << c.added << " is not in the list";
        }
        stayed = dlg.isVisible();
        if (dlg.isVisible())
            cancel(dlg);
    });
    EXPECT_TRUE(stayed);
    // After Cancel, none of the added entries reaches the main window or the file.
    EXPECT_EQ(child<QComboBox>("ModeList")->findText(QStringLiteral("PSK31")), -1);
    EXPECT_FALSE(ini().contains(QStringLiteral("PSK31")));
    EXPECT_EQ(child<QComboBox>("BandList")->findText(QStringLiteral("70")), -1);
}

TEST_F(OptionsDialog, TheRotorTabShowsTheRotateButtonAtTheClickAndSaveWritesIt)
{
    // Toolbar button 12 is the rotate button, hidden until a rotator box is ticked.
    QAction* rotate = frame_->toolbarButton(12);
    ASSERT_NE(rotate, nullptr);
    ASSERT_FALSE(rotate->isVisible());
    inOptions([&](QDialog& dlg) {
        click(dlg, "chkRotator");
        click(dlg, "chkPstRotator");
        // Ticking the second rotator box unticks the first.
        EXPECT_FALSE(find<QCheckBox>(dlg, "chkRotator")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(dlg, "chkPstRotator")->isChecked());
        EXPECT_TRUE(rotate->isVisible());
        // The rotator type changes at the click, before Save or OK.
        EXPECT_EQ(rotatorChoice().RotatorType, 4);
        save(dlg);
        EXPECT_TRUE(dlg.isVisible());   // Save keeps the dialog open
        // Save writes the type and the on flag to the file at once.
        EXPECT_EQ(iniValue(QStringLiteral("RotorType")), QStringLiteral("4"));
        EXPECT_EQ(iniValue(QStringLiteral("RotatorOn")), QStringLiteral("1"));
        // Unticking the only box hides the button again; CANCEL keeps that.
        click(dlg, "chkPstRotator");
        EXPECT_FALSE(rotate->isVisible());
        cancel(dlg);
    });
    // Cancel keeps what was done live, here the unticking of the last box, so the type returns to
    // 0 even though Save wrote 4.
    EXPECT_EQ(rotatorChoice().RotatorType, 0);
    EXPECT_FALSE(rotate->isVisible());
}

TEST_F(OptionsDialog, TheOwnCallsignTakesOnlyCallsignKeysAndOkShowsItInTheCaption)
{
    inOptions([](QDialog& dlg) {
        typeIn(dlg, "CALLINText", QStringLiteral("g4#x y/p"));
        // The '#' and the space are dropped and the rest is made upper case, so "g4#x y/p" becomes
        // "G4XY/P".
        EXPECT_EQ(find<QLineEdit>(dlg, "CALLINText")->text(), QStringLiteral("G4XY/P"));
        typeIn(dlg, "LOCATORINtext", QStringLiteral("io91wm"));
        EXPECT_EQ(find<QLineEdit>(dlg, "LOCATORINtext")->text(), QStringLiteral("IO91WM"));
        ok(dlg);
    });
    EXPECT_TRUE(frame_->windowTitle().contains(QStringLiteral("G4XY/P"))) << frame_->windowTitle().toStdString();
    EXPECT_EQ(iniValue(QStringLiteral("UserCall")), QStringLiteral("G4XY/P"));
    EXPECT_EQ(iniValue(QStringLiteral("UserLoc")), QStringLiteral("IO91WM"));
}

TEST_F(OptionsDialog, AnInvalidLocatorIsClearedAndOkFallsBackToTheStandIn)
{
    inOptions([](QDialog& dlg) {
        typeIn(dlg, "LOCATORINtext", QStringLiteral("ZZ99AA"));
        // Enter moves on, and leaving the box clears a locator that is none.
        QTest::keyClick(find<QLineEdit>(dlg, "LOCATORINtext"), Qt::Key_Return);
        // Return moves focus out of the box, and leaving it clears a locator that is not valid.
        EXPECT_TRUE(find<QLineEdit>(dlg, "LOCATORINtext")->text().isEmpty());
        ok(dlg);
    });
    EXPECT_EQ(userConfig().identity.HomeLocator, QStringLiteral("JO00AA"));
    // OK with the locator box empty leaves JO00AA in both the running configuration and the file.
    EXPECT_EQ(iniValue(QStringLiteral("UserLoc")), QStringLiteral("JO00AA"));
}

TEST_F(OptionsDialog, ARefusedValueIsToldAndNothingOfTheDialogIsTaken)
{
    // The file as it was before any attempt, compared line by line after each case.
    const QByteArray before = folder_.read(QStringLiteral("Quorvane.ini"));
    struct Case {
        const char* box;
        QString typed;
        QString told;
    };
    // Each case is a box with a value OK must refuse, and a part of the message the operator must
    // see.
    const Case cases[] = {
        {"CORText", QStringLiteral("abc"), QStringLiteral("is not a number of hours")},
        {"BACKUPPATHTEXT", folder_.file(QStringLiteral("Logs")), QStringLiteral(" You are not allowed to backup to ")},
        {"BACKUPPATHTEXT", QStringLiteral("backups"), QStringLiteral("must be a whole folder path")},
        {"BACKUPPATHTEXT", folder_.file(QStringLiteral("Quorvane.ini")), QStringLiteral("is a file, not a folder")},
        {"txtClubLogUploadURL", QStringLiteral("clublog"), QStringLiteral("is not a web address")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        prompter_->clear();
        inOptions([&](QDialog& dlg) {
            // F6 text is typed as well, to prove the refusal takes none of the dialog's other
            // changes.
            typeIn(dlg, "F6Text", QStringLiteral("TNX QSO"));
            typeIn(dlg, c.box, c.typed);
            ok(dlg);
            // Told, the dialog still up on the box, nothing taken.
            ASSERT_EQ(shownTexts().size(), 1u);
            EXPECT_TRUE(shownTexts().first().contains(c.told)) << shownTexts().first().toStdString();
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_TRUE(find<QWidget>(dlg, c.box)->isVisible());
            cancel(dlg);
        });
        EXPECT_TRUE(userConfig().options.F6Macro.isEmpty());
        // Lines are split on CRLF; any line that is in the file now but was not before counts as
        // changed, and reordered lines are not reported.
        const QStringList now = ini().split(QStringLiteral("\r\n"));
        const QStringList was = QString::fromLatin1(before).split(QStringLiteral("\r\n"));
        QStringList changed;
        for (const QString& l : now)
            if (!was.contains(l))
                changed << l;
        EXPECT_TRUE(changed.isEmpty()) << changed.join(u'|').toStdString();
    }
}

TEST_F(OptionsDialog, AccountSecretsAreMaskedAndStayOutOfTheSettingsFile)
{
    inOptions([](QDialog& dlg) {
        auto* code = find<QLineEdit>(dlg, "txtHRDLogCode");
        ASSERT_NE(code, nullptr);
        // The code box is in password mode, so typed text is not shown.
        EXPECT_EQ(code->echoMode(), QLineEdit::Password);
        typeIn(dlg, "txtHRDLogCode", QStringLiteral("hrd-secret-77"));
        typeIn(dlg, "txtHRDLogCallsign", QStringLiteral("G4ABC"));
        ok(dlg);
    });
    EXPECT_EQ(iniValue(QStringLiteral("HRDLogCallsign")), QStringLiteral("G4ABC"));
    quit();
    // Quitting writes the settings file, which must not hold the secret.
    EXPECT_FALSE(ini().contains(QStringLiteral("hrd-secret-77")));
    ASSERT_TRUE(start());
    inOptions([](QDialog& dlg) {
        // After a restart the dialog shows the secret again, read from outside the settings file.
        EXPECT_EQ(find<QLineEdit>(dlg, "txtHRDLogCode")->text(), QStringLiteral("hrd-secret-77"));
        cancel(dlg);
    });
}

TEST_F(OptionsDialog, LiveOptionsActAtTheClickAndCancelKeepsThem)
{
    struct Case {
        const char* box;
        std::function<bool()> running;
    };
    // Each case pairs a box with a reader of the running value; the last reads the settings store
    // directly.
    const Case cases[] = {
        {"KEEPDATECHECK", [] { return userConfig().options.KeepDateCurrent; }},
        {"chkGoClearLog", [] { return userConfig().options.ClearOnBlankCall; }},
        {"chkDXCCEachQSO", [] { return userConfig().options.CheckDXCCEachQSO; }},
        {"chkInfoLink", [] { return userConfig().options.InfoLinkOn; }},
        {"chkNoOverwriteQSLConfirmed",
         [] { return TextToBoolean(GetINIValue(QStringLiteral("NoOverwriteQSLConfirmed"), QStringLiteral("LOGOPTIONS"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Every live option must start off, so the click can be seen turning it on.
        ASSERT_FALSE(c.running());
        inOptions([&](QDialog& dlg) {
            click(dlg, c.box);
            EXPECT_TRUE(c.running());   // before OK
            cancel(dlg);
        });
        EXPECT_TRUE(c.running());
    }
    // An option taken on OK only is lost with CANCEL.
    const bool autoLoad = userConfig().options.AutoLoadLog;
    inOptions([](QDialog& dlg) {
        click(dlg, "AutoLoadCheck");
        cancel(dlg);
    });
    EXPECT_EQ(userConfig().options.AutoLoadLog, autoLoad);
}

TEST_F(OptionsDialog, OneZoneBoxAndOneKindOfPreviousRemarksAtATime)
{
    inOptions([](QDialog& dlg) {
        click(dlg, "AutoAddcheckCountry");
        click(dlg, "AutoAddcheckCQZ");
        // Ticking the CQ zone box unticks the country box.
        EXPECT_FALSE(find<QCheckBox>(dlg, "AutoAddcheckCountry")->isChecked());
        EXPECT_TRUE(find<QCheckBox>(dlg, "AutoAddcheckCQZ")->isChecked());
        click(dlg, "chkAddIOTAFromRemarks");
        click(dlg, "chkAddALLfromRemarks");
        EXPECT_FALSE(find<QCheckBox>(dlg, "chkAddIOTAFromRemarks")->isChecked());
        click(dlg, "chkAddLocFromRemarks");
        // Each remarks box ticked unticks the one ticked before it, so only the locator box is
        // left ticked.
        EXPECT_FALSE(find<QCheckBox>(dlg, "chkAddALLfromRemarks")->isChecked());
        ok(dlg);
    });
    // Only the second flag, the CQ zone, is set; in the file AutoAddCQZ is "1" while the remarks
    // boxes use "-1" and "0".
    EXPECT_EQ(userConfig().options.AutoAddFlags, (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(iniValue(QStringLiteral("AutoAddCQZ")), QStringLiteral("1"));
    EXPECT_EQ(iniValue(QStringLiteral("AddLocFromREMARKS")), QStringLiteral("-1"));
    EXPECT_EQ(iniValue(QStringLiteral("AddALLFromREMARKS")), QStringLiteral("0"));
}

TEST_F(OptionsDialog, EveryTabShowsItsCaptionsWhole)
{
    inOptions([](QDialog& dlg) {
        auto* tabs = find<QTabWidget>(dlg, "OptionsTab");
        ASSERT_NE(tabs, nullptr);
        // The dialog has 12 tabs, each shown in turn below.
        EXPECT_EQ(tabs->count(), 12);
        for (int i = 0; i < tabs->count(); ++i) {
            ASSERT_NO_FATAL_FAILURE(test::showTab(tabs, tabs->tabText(i)));
            QStringList cut;
            for (QWidget* w : tabs->currentWidget()->findChildren<QWidget*>()) {
                if (!w->isVisible())
                    continue;
                auto* label = qobject_cast<QLabel*>(w);
                // Only buttons and non-wrapping labels with text are checked, since only their
                // captions can be cut short.
                const bool fixedText = qobject_cast<QAbstractButton*>(w) || (label && !label->wordWrap() && !label->text().isEmpty());
                // One pixel of slack is allowed before a widget narrower than its size hint is
                // reported.
                if (fixedText && w->width() + 1 < w->sizeHint().width())
                    cut << w->objectName() + QLatin1Char(' ') + QString::number(w->width()) + QLatin1Char('<')
                               + QString::number(w->sizeHint().width());
            }
            EXPECT_TRUE(cut.isEmpty()) << tabs->tabText(i).toStdString() << ": " << cut.join(u',').toStdString();
        }
        cancel(dlg);
    });
}

// The back-up folder chosen in the dialog stops taking files (a stick gone
// read-only): File > Back Up Log and "Backup Now" tell the operator, nothing
// claims success, the log stays whole; once it can be written the back-up
// goes through.
TEST_F(OptionsDialog, ABackupFolderThatCannotBeWrittenIsToldAndTheLogStaysWhole)
{
    QTemporaryDir away;
    // The backup target sits outside the program folder, in a temporary directory removed when the
    // test ends.
    const QString target = away.path() + QStringLiteral("/Backup");
    ASSERT_TRUE(QDir().mkpath(target));
    inOptions([&](QDialog& dlg) {
        typeIn(dlg, "BACKUPPATHTEXT", target);
        ok(dlg);
    });
    ASSERT_EQ(iniValue(QStringLiteral("BackupPath")), target);
    const QList<QStringList> rows = logRows(QStringLiteral("SELECT * FROM LOG"));
    auto toldStarting = [this](const char* start) {
        for (const QString& t : shownTexts())
            if (t.startsWith(QLatin1String(start)))
                return true;
        return false;
    };
    {
        // The guard makes the folder unwritable for this block only; the flag is lifted when it
        // leaves scope.
        test::Immutable locked(target);
        if (!locked.held())
            GTEST_SKIP() << "the immutable flag needs root and a file system that has it";
        prompter_->clear();
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBackuplog"));
        // The folder by name and the system's reason, once.
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Operation Failed ") + QDir::toNativeSeparators(target)
                                            + QStringLiteral(" cannot be written: Operation not permitted")});

        prompter_->clear();
        inOptions([](QDialog& dlg) {
            // Command10 is "Backup Now"; it must tell of the failure and claim no success.
            click(dlg, "Command10");
            cancel(dlg);
        });
        EXPECT_TRUE(toldStarting("The Back up Path ")) << shownTexts().join(u'|').toStdString();
        EXPECT_FALSE(toldStarting("LOG BACKED UP TO")) << shownTexts().join(u'|').toStdString();
    }
    // The failed attempts must leave no files, hidden ones included, in the folder.
    EXPECT_TRUE(QDir(target).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")), rows);

    prompter_->clear();
    // With the flag lifted, the same menu item backs up both the log and the settings file.
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuBackuplog"));
    EXPECT_TRUE(toldStarting("LOG BACKED UP TO")) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/G4ABC.LOG")).isFile());
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/Quorvane.ini")).isFile());
}
