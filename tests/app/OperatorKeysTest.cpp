// The entry window driven from the keyboard alone, as an operator works it:
// every key goes to the window that has the keyboard (through the frame's
// shortcuts, as a real key does), nothing is clicked to put the focus anywhere
// first, and what landed is read back from the log file.
#include "ProgramFixture.h"

#include "mainwindow/LogMdi.h"
#include "platform/db/Database.h"
#include "support/program/StatusLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

using namespace qv;

namespace {

class OperatorKeys : public test::ProgramTest {
protected:
    QLineEdit* box(int field) const { return form()->box(field); }

    // A key to whatever window has the keyboard, as the keyboard sends it.
    static void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(static_cast<QWidget*>(nullptr), k, mods);
    }
    static void typeKeys(const QString& text) { QTest::keyClicks(static_cast<QWidget*>(nullptr), text); }

    // The start leaves the keyboard with the callsign box of the active entry window.
    void expectReadyToType(const char* when)
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return focused() == box(QsoField::Callsign); }, 5000))
            << when << ": the focus is in " << focusedName().toStdString();
        QMdiSubWindow* active = frame_->mdiArea()->activeSubWindow();
        ASSERT_NE(active, nullptr) << when;
        EXPECT_EQ(active->widget(), form()) << when << ": " << active->objectName().toStdString() << " is active";
        EXPECT_TRUE(frame_->isActiveWindow()) << when;
    }

    // The callsign, Enter, then Enter through the band, mode and power lists.
    static void typeQsoByKeys(const QString& call)
    {
        typeKeys(call);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    }

    QList<QStringList> rowsOf(const QString& operatorCall, const QString& sql) const
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/") + operatorCall + QStringLiteral(".LOG")),
                                 Database::Mode::ReadOnly);
        QList<QStringList> out;
        QSqlQuery q = db->exec(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
            out << r;
        }
        return out;
    }

    QString told() const { return shownTexts().join(QLatin1Char('|')); }

    QStringList pathLabels() const
    {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << child<QLabel>(qPrintable(QStringLiteral("VHFLabel_%1").arg(i)))->text();
        return out;
    }
    bool pathShown() const { return !pathLabels().join(QString()).isEmpty(); }
};

} // namespace

TEST_F(OperatorKeys, AfterTheWizardAndAtEveryStartTheFirstKeysGoIntoTheCallsign)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the wizard"));
    typeQsoByKeys(QStringLiteral("dl1abc"));
    pressEnd();
    quit();

    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("at the next start"));
    typeQsoByKeys(QStringLiteral("f5xyz"));
    pressEnd();
    quit();

    // Each with its entity code, the date and time of the clock and the lists' band.
    const auto saved = logRows(
        QStringLiteral("SELECT Callsign, CAST(Code AS INTEGER), substr(Date, 1, 10), length(STime), Band > 0 FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(saved.size(), 2) << told().toStdString();
    const QString today = QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate);
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "230", today, "4", "1"}));
    EXPECT_EQ(saved[1], (QStringList{"F5XYZ", "227", today, "4", "1"}));
}

TEST_F(OperatorKeys, CtrlWClearsTheQsoBeingTypedAndTheWindowStays)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeKeys(QStringLiteral("DL1ABC"));
    press(Qt::Key_Return);
    ASSERT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Fed. Rep. of Germany"));
    ASSERT_TRUE(pathShown());
    // From a list and from a box alike.
    for (bool inABox : {false, true}) {
        if (inABox) {
            typeKeys(QStringLiteral("F5XYZ"));
            press(Qt::Key_Tab);
        }
        press(Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
        EXPECT_TRUE(box(QsoField::Date)->text().isEmpty());
        EXPECT_TRUE(child<QLabel>("Countrylabel_0")->text().isEmpty());
        EXPECT_FALSE(pathShown()) << pathLabels().join(u'|').toStdString();
        // The window is still there, the QSO being typed was not stored.
        EXPECT_TRUE(form()->isVisible());
        EXPECT_TRUE(frame_->mdiArea()->subWindowList().contains(qobject_cast<QMdiSubWindow*>(form()->parentWidget())));
        EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
        EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG")).isEmpty());
    }
    // The next QSO is typed into the same window and stored alone.
    typeQsoByKeys(QStringLiteral("JA1ABC"));
    pressEnd();
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, CAST(Code AS INTEGER) FROM LOG")),
              (QList<QStringList>{{"JA1ABC", "339"}}));
}

TEST_F(OperatorKeys, TheEntryWindowLogPageAndSearchPageRefuseTheOperatorsClose)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeKeys(QStringLiteral("DL1ABC"));
    QMdiArea* area = frame_->mdiArea();
    const QList<QMdiSubWindow*> before = area->subWindowList();
    // The frame's close shortcuts, on each of the three clicked into in turn.
    for (QMdiSubWindow* sub : before) {
        QWidget* inside = sub->widget() == form() ? static_cast<QWidget*>(box(QsoField::Remarks)) : sub->widget();
        QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(inside->width() / 2, inside->height() / 2));
        ASSERT_EQ(area->activeSubWindow(), sub) << sub->objectName().toStdString();
        press(Qt::Key_F4, Qt::ControlModifier);
        press(Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(sub->isVisible()) << sub->objectName().toStdString();
    }
    EXPECT_EQ(area->subWindowList(), before);
    // Ctrl+W in the entry window cleared the QSO; none was stored.
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
    EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG")).isEmpty());
}

TEST_F(OperatorKeys, PastTheLastQsoNextOpensANewOneAndEndSavesWhatIsTypedThere)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeQsoByKeys(QStringLiteral("DL1ABC"));
    pressEnd();
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")).size(), 1) << told().toStdString();

    // Back to the QSO logged, then ">" past it.
    QTest::mouseClick(child<QPushButton>("Data1_Previous"), Qt::LeftButton);
    ASSERT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    // Ctrl+Right on the last QSO keeps it shown.
    QTest::mouseClick(box(QsoField::Remarks), Qt::LeftButton);
    press(Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    QTest::mouseClick(child<QPushButton>("Data1_Next"), Qt::LeftButton);
    EXPECT_TRUE(form()->core().Data1().isNewRecord());
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());

    // A QSO typed there: the lists fill it, END stores it.
    QTest::mouseClick(box(QsoField::Callsign), Qt::LeftButton);
    prompter_->clear();
    typeQsoByKeys(QStringLiteral("F5XYZ"));
    EXPECT_FALSE(box(QsoField::Band)->text().isEmpty());
    EXPECT_FALSE(box(QsoField::Mode)->text().isEmpty());
    pressEnd();
    const auto saved = logRows(QStringLiteral("SELECT Callsign, CAST(Code AS INTEGER), Band > 0, Mode <> '' FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(saved.size(), 2) << told().toStdString();
    EXPECT_EQ(saved[1], (QStringList{"F5XYZ", "227", "1", "1"}));
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
}

TEST_F(OperatorKeys, EnterThroughEveryFieldEndsOnEndAndEnterThereSaves)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeKeys(QStringLiteral("DL1ABC"));
    QStringList walked;
    for (int i = 0; i < 25 && focusedName() != QLatin1String("ENDButton"); ++i) {
        press(Qt::Key_Return);
        walked << focusedName();
    }
    ASSERT_EQ(focusedName(), QStringLiteral("ENDButton")) << walked.join(u' ').toStdString();
    EXPECT_EQ(walked.first(), QStringLiteral("BandList"));
    EXPECT_TRUE(logRows(QStringLiteral("SELECT * FROM LOG")).isEmpty());
    press(Qt::Key_Return);
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, CAST(Code AS INTEGER) FROM LOG")),
              (QList<QStringList>{{"DL1ABC", "230"}}))
        << told().toStdString();
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
}

TEST_F(OperatorKeys, ANewCallsignTakesTheDistanceAndBearingOfTheOneBeforeAway)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeQsoByKeys(QStringLiteral("JA1ABC"));
    ASSERT_TRUE(pathShown());
    pressEnd();
    ASSERT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")).size(), 1) << told().toStdString();
    // The first key of the next callsign takes JA1ABC's country and path away.
    typeKeys(QStringLiteral("J"));
    EXPECT_TRUE(child<QLabel>("Countrylabel_0")->text().isEmpty());
    EXPECT_FALSE(pathShown()) << pathLabels().join(u'|').toStdString();
    // So does Backspace on a callsign looked up.
    typeKeys(QStringLiteral("A1ABC"));
    press(Qt::Key_Return);
    ASSERT_TRUE(pathShown());
    QTest::mouseClick(box(QsoField::Callsign), Qt::LeftButton);
    press(Qt::Key_End);
    press(Qt::Key_Backspace);
    EXPECT_FALSE(pathShown()) << pathLabels().join(u'|').toStdString();
}

TEST_F(OperatorKeys, WhileTheDuplicateQuestionIsAskedNoDistanceOfTheStationBeforeIsShown)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    chooseMenu("mnuContestOptions");
    auto* dupes = child<QCheckBox>("chkContestDuplicates");
    QTest::mouseClick(dupes, Qt::LeftButton, {}, QPoint(5, dupes->height() / 2));
    ASSERT_TRUE(dupes->isChecked());
    chooseMenu("mnuContestslick");
    QTest::mouseClick(box(QsoField::Callsign), Qt::LeftButton);
    // Contest Slick: Enter on the call runs to the report received; Enter there saves.
    for (const char* call : {"DL1ABC", "JA1ABC"}) {
        typeKeys(QString::fromLatin1(call));
        press(Qt::Key_Return);
        ASSERT_EQ(focusedName(), QStringLiteral("RINText")) << call;
        typeKeys(QStringLiteral("599 011"));
        press(Qt::Key_Return);
    }
    ASSERT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")).size(), 2) << told().toStdString();
    ASSERT_TRUE(pathShown());   // JA1ABC's, left on the panel by the save

    QStringList shownWhileAsked;
    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frmDuplicatePop") || asked)
            return;
        asked = true;
        shownWhileAsked = pathLabels();
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    });
    answer.start();
    typeKeys(QStringLiteral("DL1ABC"));
    press(Qt::Key_Return);
    answer.stop();
    ASSERT_TRUE(asked);
    EXPECT_EQ(shownWhileAsked.join(QString()), QString()) << shownWhileAsked.join(u'|').toStdString();
}

// A QSO saved with END before the Enter chain reached the power list stores
// the power the list shows, not an empty one beside it.
TEST_F(OperatorKeys, EndBeforeThePowerListStoresThePowerItShows)
{
    ASSERT_TRUE(firstStart(QStringLiteral("DL9QV")));
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    const QString shown = child<QComboBox>("PowerList")->currentText();
    ASSERT_FALSE(shown.isEmpty());
    typeKeys(QStringLiteral("JA1PWR"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
    typeKeys(QStringLiteral("14"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("ModeList"));
    typeKeys(QStringLiteral("CW"));
    pressEnd();
    const auto saved = rowsOf(QStringLiteral("DL9QV"), QStringLiteral("SELECT Callsign, Mode, Pwr FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << told().toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("JA1PWR"));
    EXPECT_EQ(saved[0][1], QStringLiteral("CW"));
    EXPECT_EQ(saved[0][2], shown);
}

TEST_F(OperatorKeys, KeysTypedIntoTheBandAndModeListsPickTheirEntries)
{
    // A station whose mode list holds CW.
    ASSERT_TRUE(firstStart(QStringLiteral("DL9QV")));
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeKeys(QStringLiteral("JA1ABC"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
    // "14" picks 14; the ".025" no entry begins goes on in the frequency box.
    typeKeys(QStringLiteral("14.025"));
    EXPECT_EQ(child<QComboBox>("BandList")->currentText(), QStringLiteral("14"));
    EXPECT_EQ(form()->box(QsoField::Band)->text(), QStringLiteral("14.025"));
    EXPECT_EQ(focusedName(), QStringLiteral("BandText"));
    press(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("ModeList"));
    typeKeys(QStringLiteral("CW"));
    EXPECT_EQ(child<QComboBox>("ModeList")->currentText(), QStringLiteral("CW"));
    EXPECT_EQ(focusedName(), QStringLiteral("ModeList"));
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    pressEnd();
    const auto saved = rowsOf(QStringLiteral("DL9QV"), QStringLiteral("SELECT Callsign, Band, Mode FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << told().toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("JA1ABC"));
    EXPECT_NEAR(saved[0][1].toDouble(), 14.025, 1e-5);
    EXPECT_EQ(saved[0][2], QStringLiteral("CW"));
}

TEST_F(OperatorKeys, CtrlAAndCtrlRWithoutARotatorSayItOnTheStatusLine)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    typeKeys(QStringLiteral("DL1ABC"));
    press(Qt::Key_Return);
    prompter_->clear();
    for (Qt::Key k : {Qt::Key_A, Qt::Key_R}) {
        frame_->statusBar()->clearMessage();
        press(k, Qt::ControlModifier);
        // Read where the bar paints it, whole.
        EXPECT_EQ(test::shownStatusMessage(frame_->statusBar()),
                  QStringLiteral("No rotator is set up: the antenna was not turned"));
    }
    // In a box too, and no box to click away anywhere.
    QTest::mouseClick(box(QsoField::Remarks), Qt::LeftButton);
    typeKeys(QStringLiteral("tnx"));
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(shownTexts().isEmpty()) << told().toStdString();
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("tnx"));
    EXPECT_EQ(focusedName(), QStringLiteral("RemarksText"));
}

// Ctrl+A in a box of the entry window selects the box's text, as in every
// text box, and still turns the antenna (here: says no rotator is set up); no
// command of the frame's menus or toolbars runs on it.
TEST_F(OperatorKeys, CtrlAInABoxSelectsItsTextAndStillTurnsTheAntenna)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the start"));
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> commands;
    for (QAction* a : frame_->findChildren<QAction*>())
        commands.emplace_back(a->objectName() + QLatin1Char(' ') + a->text(), std::make_unique<QSignalSpy>(a, &QAction::triggered));
    ASSERT_GT(commands.size(), 50u);
    const QString noRotator = QStringLiteral("No rotator is set up: the antenna was not turned");

    typeKeys(QStringLiteral("dl1abc"));
    QLineEdit* call = box(QsoField::Callsign);
    ASSERT_EQ(call->text(), QStringLiteral("DL1ABC"));
    frame_->statusBar()->clearMessage();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(focused(), call);
    EXPECT_EQ(call->selectedText(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(test::shownStatusMessage(frame_->statusBar()), noRotator);
    // What is typed next takes the place of the selected text.
    typeKeys(QStringLiteral("g4xyz"));
    EXPECT_EQ(call->text(), QStringLiteral("G4XYZ"));
    press(Qt::Key_Return);
    prompter_->clear();

    // Remarks, by its click.
    QTest::mouseClick(box(QsoField::Remarks), Qt::LeftButton);
    ASSERT_EQ(focusedName(), QStringLiteral("RemarksText"));
    typeKeys(QStringLiteral("tnx fer call"));
    frame_->statusBar()->clearMessage();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box(QsoField::Remarks)->selectedText(), QStringLiteral("tnx fer call"));
    EXPECT_EQ(test::shownStatusMessage(frame_->statusBar()), noRotator);
    typeKeys(QStringLiteral("cfm"));
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("cfm"));
    EXPECT_EQ(focusedName(), QStringLiteral("RemarksText"));
    EXPECT_TRUE(shownTexts().isEmpty()) << told().toStdString();
    for (const auto& [name, spy] : commands)
        EXPECT_EQ(spy->count(), 0) << name.toStdString() << " ran";
}

// Alt and a menu's underlined letter open that menu of the frame from any box
// of the entry window; the letter is never typed into the box. Esc
// closes the menu, and the keyboard is back in the box.
TEST_F(OperatorKeys, AltAndAMenusLetterOpensItFromEveryEntryBox)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the wizard"));
    typeKeys(QStringLiteral("dl1abc"));
    QList<QAction*> menus;
    for (QAction* a : frame_->menuBar()->actions())
        if (a->isVisible() && a->menu() && !QKeySequence::mnemonic(a->text()).isEmpty())
            menus << a;
    ASSERT_GE(menus.size(), 8);
    for (int field : {int(QsoField::Callsign), int(QsoField::Date), int(QsoField::STime), int(QsoField::ReportOut),
                      int(QsoField::ReportIn), int(QsoField::Remarks), int(QsoField::User), int(QsoField::QSLIn)}) {
        QLineEdit* b = box(field);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() - 4, b->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return focused() == b; }, 5000)) << b->objectName().toStdString();
        const QString before = b->text();
        for (QAction* menu : menus) {
            const QKeySequence keys = QKeySequence::mnemonic(menu->text());
            const QKeyCombination chord = keys[0];
            SCOPED_TRACE(QString(b->objectName() + QLatin1Char(' ') + keys.toString()).toStdString());
            press(chord.key(), chord.keyboardModifiers());
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu->menu(); }, 5000))
                << (QApplication::activePopupWidget() ? QApplication::activePopupWidget()->objectName().toStdString()
                                                      : std::string("no menu"));
            EXPECT_EQ(b->text(), before);
            // Esc closes the menu, a second leaves the menu bar.
            for (int i = 0; i < 3 && focused() != b; ++i)
                press(Qt::Key_Escape);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget() && focused() == b; }, 5000))
                << focusedName().toStdString();
        }
    }
}

// Every menu of the menu bar has a letter of its own: Alt+C opens Callbooks
// every time (C again leaves it open), Alt+X opens DX Cluster, and Enter runs
// the entry that menu shows ready; no letter lands in the callsign box.
TEST_F(OperatorKeys, EveryMenuOfTheBarHasItsOwnLetterAndAltXOpensDXCluster)
{
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(expectReadyToType("after the wizard"));
    QMap<QString, QString> letters;
    for (QAction* a : frame_->menuBar()->actions()) {
        const QString key = QKeySequence::mnemonic(a->text()).toString();
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(letters.contains(key)) << key.toStdString() << " opens both " << letters.value(key).toStdString()
                                            << " and " << a->text().toStdString();
        letters.insert(key, a->text());
    }
    auto openMenu = [] {
        QWidget* p = QApplication::activePopupWidget();
        return p ? p->objectName() : QStringLiteral("no menu");
    };
    auto closeMenus = [&] {
        for (int i = 0; i < 3 && focused() != box(QsoField::Callsign); ++i)
            press(Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !QApplication::activePopupWidget() && focused() == box(QsoField::Callsign); }, 5000))
            << focusedName().toStdString();
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(Qt::Key_C, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == "mnuTopCallbooks"; }, 5000)) << openMenu().toStdString();
        press(Qt::Key_C);
        EXPECT_EQ(openMenu(), QStringLiteral("mnuTopCallbooks"));
        ASSERT_NO_FATAL_FAILURE(closeMenus());
        press(Qt::Key_Alt);
        press(Qt::Key_X);
        ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == "mnuTopDXCluster"; }, 5000)) << openMenu().toStdString();
        ASSERT_NO_FATAL_FAILURE(closeMenus());
        EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
    }

    // DX Cluster's first entry, ready on the menu Alt+X opened, starts cluster 1.
    QAction* start = frame_->menuEntry(QStringLiteral("mnuDXClusterOpen"));
    ASSERT_TRUE(start && start->isEnabled());
    QSignalSpy started(start, &QAction::triggered);
    press(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenu() == "mnuTopDXCluster"; }, 5000)) << openMenu().toStdString();
    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return started.size() == 1; }, 5000));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
