// A QSO typed into the running program the way an operator types it: the
// callsign, Enter, the lists, the reports and END, checked in the log file.
#include "ProgramFixture.h"

#include "callsign/PrefixDatabaseOpen.h"
#include "entry/EntryContext.h"
#include "callsign/PrefixState.h"
#include "mainwindow/LogMdi.h"
#include "platform/db/Database.h"
#include "support/ListKeys.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace qv;

namespace {

class EnterRoad : public test::ProgramTest {
protected:
    void startWithAutoDate()
    {
        ASSERT_NO_FATAL_FAILURE(ProgramTest::startWithAutoDate());
        ASSERT_TRUE(frame_->toolbarButton(2)->isChecked());
    }

    QLineEdit* box(int field) const { return form()->box(field); }

    // Arrow keys in the list that has the focus, then Enter.
    void pickAndEnter(const char* list, const QString& text)
    {
        ASSERT_EQ(focusedName(), QString::fromLatin1(list));
        ASSERT_TRUE(test::pickByArrows(child<QComboBox>(list), text)) << list << " " << text.toStdString();
        key(Qt::Key_Return);
    }
    void clickToolbarButton(int index)
    {
        auto* bar = frame_->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* button = bar ? bar->widgetForAction(frame_->toolbarButton(index)) : nullptr;
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QString nowHHMM(int secondsBack = 0)
    {
        return QDateTime::currentDateTimeUtc().addSecs(-secondsBack).toString(QStringLiteral("HHmm"));
    }
};

} // namespace

TEST_F(EnterRoad, ACallsignTypedInLowerCaseIsLoggedWithTheClockAndTheLists)
{
    startWithAutoDate();
    chooseMenu("AutoReports");
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("dl1abc"));
    EXPECT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("DL1ABC"));
    // Date and time come from the frame's UTC clock as the call is typed.
    EXPECT_EQ(box(QsoField::Date)->text(), form()->core().Data1().dateText(QDateTime::currentDateTimeUtc().date()));
    const QString started = box(QsoField::STime)->text();
    EXPECT_TRUE(started == nowHHMM() || started == nowHHMM(60)) << started.toStdString();

    key(Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Fed. Rep. of Germany"));
    EXPECT_EQ(box(QsoField::Code)->text(), QStringLiteral("230"));
    pickAndEnter("BandList", QStringLiteral("14"));
    EXPECT_EQ(box(QsoField::Band)->text(), QStringLiteral("14"));
    // A UK station's lists: modes by emission class, power in dBW.
    pickAndEnter("ModeList", QStringLiteral("A1A"));
    EXPECT_EQ(box(QsoField::Mode)->text(), QStringLiteral("A1A"));
    pickAndEnter("PowerList", QStringLiteral("20"));
    EXPECT_EQ(box(QsoField::Pwr)->text(), QStringLiteral("20"));
    // Auto Reports filled both reports and passed them over.
    EXPECT_EQ(focusedName(), QStringLiteral("RemarksText"));
    EXPECT_EQ(box(QsoField::ReportOut)->text(), QStringLiteral("599"));
    EXPECT_EQ(box(QsoField::ReportIn)->text(), QStringLiteral("599"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);

    const auto saved = logRows(QStringLiteral(
        "SELECT Callsign, Code, substr(Date, 1, 10), STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    const QStringList r = saved[0];
    EXPECT_EQ(r[0], QStringLiteral("DL1ABC"));
    EXPECT_EQ(r[1], QStringLiteral("230"));
    EXPECT_EQ(r[2], QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    EXPECT_EQ(r[3], started);
    EXPECT_TRUE(r[4] == nowHHMM() || r[4] == nowHHMM(60)) << r[4].toStdString();
    EXPECT_EQ(r[5].toDouble(), 14.0);
    EXPECT_EQ(r.mid(6), (QStringList{"A1A", "20", "599", "599"}));
    // A blank QSO waits with the focus in the callsign box.
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
}

// A new operator's first QSO, typed as the program comes up: no click into
// the entry window first, the callsign, Enter, Enter through the band, mode and
// power lists, every key sent to whatever has the focus at that moment, as the
// keyboard sends them, and END. The QSO carries what the lists show.
TEST_F(EnterRoad, AFirstQsoTypedStraightAwayTakesTheListsValues)
{
    // The first start makes the log and quits; the second runs on what the
    // wizard wrote, nothing edited.
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_TRUE(start());
    // The program takes the keyboard itself: the test only waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_));
    ASSERT_NE(focused(), nullptr) << "no box has the keyboard at the start";
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
    const QString band = child<QComboBox>("BandList")->currentText();
    const QString mode = child<QComboBox>("ModeList")->currentText();
    const QString power = child<QComboBox>("PowerList")->currentText();
    ASSERT_FALSE(band.isEmpty() || mode.isEmpty() || power.isEmpty());

    type(QStringLiteral("dl1abc"));
    for (int i = 0; i < 4; ++i)
        key(Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);

    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band, Mode, Pwr FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("DL1ABC"));
    EXPECT_EQ(saved[0][1].toDouble(), band.toDouble()) << saved[0][1].toStdString();
    EXPECT_EQ(saved[0].mid(2), (QStringList{mode, power}));
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
}

TEST_F(EnterRoad, EscTypesNothingAndBringsTheFocusBackToTheCallsign)
{
    startWithAutoDate();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("G3XYZ"));
    clickInto(box(QsoField::Remarks));
    type(QStringLiteral("hello"));
    key(Qt::Key_Escape);
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("hello"));
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
    key(Qt::Key_Escape);
    EXPECT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("G3XYZ"));
    // Characters a callsign never holds are not typed.
    type(QStringLiteral("-. *"));
    EXPECT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("G3XYZ"));
}

TEST_F(EnterRoad, WithoutAutoDateEnterMovesToTheDateAndTimesAreChecked)
{
    ASSERT_TRUE(firstStart());
    activate();
    if (frame_->toolbarButton(2)->isChecked())
        clickToolbarButton(2);
    ASSERT_FALSE(frame_->toolbarButton(2)->isChecked());
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("F5XYZ"));
    EXPECT_TRUE(box(QsoField::Date)->text().isEmpty());
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("DateText"));
    type(QStringLiteral("14/12/2026"));
    key(Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("STimeText"));
    type(QStringLiteral("24:00"));
    EXPECT_EQ(box(QsoField::STime)->text(), QStringLiteral("2400"));
    prompter_->clear();
    key(Qt::Key_Return);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Invalid Time")});
    EXPECT_EQ(focusedName(), QStringLiteral("STimeText"));
    selectAllByKeys();
    type(QStringLiteral("2359"));
    key(Qt::Key_Return);
    EXPECT_NE(focusedName(), QStringLiteral("STimeText"));
}

TEST_F(EnterRoad, CqTestAndStationOnlyMoveTheFocusOn)
{
    startWithAutoDate();
    for (const char* text : {"CQ", "TEST", "XSTATIONX"}) {
        clickInto(box(QsoField::Callsign));
        selectAllByKeys();
        type(QString::fromLatin1(text));
        key(Qt::Key_Return);
        EXPECT_NE(focusedName(), QStringLiteral("BandList")) << text;
        EXPECT_EQ(box(QsoField::Code)->text(), QStringLiteral("0")) << text;
    }
}

TEST_F(EnterRoad, ContestSlickNumbersTheExchangeAndAsksForADuplicate)
{
    startWithAutoDate();
    chooseMenu("mnuContestOptions");
    auto* dupes = child<QCheckBox>("chkContestDuplicates");
    ASSERT_TRUE(dupes->isVisible());
    QTest::mouseClick(dupes, Qt::LeftButton, {}, QPoint(5, dupes->height() / 2));
    ASSERT_TRUE(dupes->isChecked());
    chooseMenu("mnuContestslick");
    EXPECT_EQ(child<QLineEdit>("txtserialno")->text(), QStringLiteral("599 001"));
    EXPECT_TRUE(child<QWidget>("serialnoframe")->isVisible());

    const auto logOne = [&](const QString& call, const QString& received) {
        clickInto(box(QsoField::Callsign));
        type(call);
        key(Qt::Key_Return);
        // Speed fills band, mode and power and goes to the reports; the report
        // sent holds the exchange, the report received waits for the other's.
        ASSERT_EQ(focusedName(), QStringLiteral("RINText")) << call.toStdString();
        selectAllByKeys();
        type(received);
        key(Qt::Key_Return);
    };
    logOne(QStringLiteral("DL1ABC"), QStringLiteral("599 011"));
    logOne(QStringLiteral("F5XYZ"), QStringLiteral("599 012"));
    const auto saved = logRows(QStringLiteral("SELECT Callsign, ReportOut, ReportIn FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(saved.size(), 2) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0], (QStringList{"DL1ABC", "599 001", "599 011"}));
    EXPECT_EQ(saved[1], (QStringList{"F5XYZ", "599 002", "599 012"}));

    // The first call again: asked, NO empties call, date and time.
    QString asked;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frmDuplicatePop"))
            return;
        asked = modal->windowTitle();
        auto* no = modal->findChild<QPushButton*>(QStringLiteral("Command2"));
        ASSERT_NE(no, nullptr);
        ASSERT_EQ(no->text(), QStringLiteral("NO"));
        QTest::mouseClick(no, Qt::LeftButton);
    });
    answer.start();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC"));
    key(Qt::Key_Return);
    answer.stop();
    EXPECT_EQ(asked, QStringLiteral("DUPLICATE - ALLOW?"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame_));
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
    EXPECT_TRUE(box(QsoField::Date)->text().isEmpty());
    EXPECT_TRUE(box(QsoField::STime)->text().isEmpty());
    EXPECT_EQ(focusedName(), QStringLiteral("CallsignText"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT * FROM LOG")).size(), 2);
}

TEST_F(EnterRoad, SuperSpeedWithAutoReportsSavesOnTheCallsignsEnter)
{
    startWithAutoDate();
    chooseMenu("SuperSpeed");
    chooseMenu("AutoReports");
    EXPECT_TRUE(frame_->menuEntry(QStringLiteral("SuperSpeed"))->isChecked());
    EXPECT_TRUE(frame_->menuEntry(QStringLiteral("AutoReports"))->isChecked());
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("G3XYZ"));
    key(Qt::Key_Return);
    const auto saved = logRows(QStringLiteral("SELECT Callsign, ReportOut, ReportIn, Code FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("G3XYZ"));
    EXPECT_EQ(saved[0][3], QStringLiteral("223"));
    EXPECT_TRUE(box(QsoField::Callsign)->text().isEmpty());
}

TEST_F(EnterRoad, ShiftKeypadPlusStepsTheExchangeAndTypesNothing)
{
    startWithAutoDate();
    chooseMenu("mnuContestslick");
    auto* serial = child<QLineEdit>("txtserialno");
    clickInto(serial);
    selectAllByKeys();
    type(QStringLiteral("579 014"));
    clickInto(box(QsoField::Remarks));
    key(Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(serial->text(), QStringLiteral("589 014"));
    EXPECT_TRUE(box(QsoField::Remarks)->text().isEmpty());
    // A report that is no number is told and kept.
    clickInto(serial);
    selectAllByKeys();
    type(QStringLiteral("5A9 001"));
    prompter_->clear();
    key(Qt::Key_Plus, Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(serial->text(), QStringLiteral("5A9 001"));
    EXPECT_EQ(prompter_->shown().size(), 1u);
}

TEST_F(EnterRoad, AMacroKeyInRemarksIsStored)
{
    startWithAutoDate();
    quit();
    editSetting(QStringLiteral("F5text"), QStringLiteral("TNX QSO"));
    ASSERT_TRUE(start());
    activate();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC"));
    key(Qt::Key_Return);
    pickAndEnter("BandList", QStringLiteral("14"));
    pickAndEnter("ModeList", QStringLiteral("A1A"));
    clickInto(box(QsoField::Remarks));
    type(QStringLiteral("hi"));
    key(Qt::Key_F5);
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("hi TNX QSO"));
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    const auto saved = logRows(QStringLiteral("SELECT Remarks FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("hi TNX QSO"));
}

TEST_F(EnterRoad, ClosingANetSetsTheEndTimesOfItsStations)
{
    startWithAutoDate();
    clickToolbarButton(4);
    ASSERT_TRUE(frame_->toolbarButton(4)->isChecked());
    auto* net = child<QListWidget>("NetList");
    EXPECT_TRUE(net->isVisible());
    for (const char* call : {"DL1ABC", "F5XYZ", "G3XYZ"}) {
        clickInto(box(QsoField::Callsign));
        type(QString::fromLatin1(call));
        key(Qt::Key_Return);
        pickAndEnter("BandList", QStringLiteral("14"));
        pickAndEnter("ModeList", QStringLiteral("A1A"));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    }
    // Entered twice, listed once.
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("F5XYZ"));
    key(Qt::Key_Return);
    clickInto(box(QsoField::Callsign));
    selectAllByKeys();
    key(Qt::Key_Backspace);
    QStringList listed;
    for (int i = 0; i < net->count(); ++i)
        listed << net->item(i)->text();
    ASSERT_EQ(net->count(), 3) << listed.join(u',').toStdString();
    EXPECT_EQ(net->item(2)->text(), QStringLiteral("G3XYZ"));
    const auto open = logRows(QStringLiteral("SELECT Callsign, ETime FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(open.size(), 3) << shownTexts().join(QLatin1Char('|')).toStdString();
    for (const auto& r : open)
        EXPECT_TRUE(r[1].isEmpty()) << r[0].toStdString();

    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    clickToolbarButton(4);
    EXPECT_EQ(shownTexts(), (QStringList{"Do you want to Leave/Close the Net?", " Setting end Times and clearing Net list"}));
    const auto closed = logRows(QStringLiteral("SELECT Callsign, ETime FROM LOG ORDER BY QSONo"));
    ASSERT_EQ(closed.size(), 3);
    for (const auto& r : closed)
        EXPECT_TRUE(r[1] == nowHHMM() || r[1] == nowHHMM(60)) << r[0].toStdString() << " " << r[1].toStdString();
    EXPECT_EQ(net->count(), 0);
    EXPECT_FALSE(net->isVisible());
}

TEST_F(EnterRoad, QslMarksAreTypedAsLetters)
{
    startWithAutoDate();
    const auto logQso = [&](const QString& call) {
        clickInto(box(QsoField::Callsign));
        type(call);
        key(Qt::Key_Return);
        pickAndEnter("BandList", QStringLiteral("14"));
        pickAndEnter("ModeList", QStringLiteral("A1A"));
        QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    };
    logQso(QStringLiteral("DL1ABC"));
    logQso(QStringLiteral("DL1ABC"));
    logQso(QStringLiteral("F5XYZ"));
    // Back to the last saved QSO, a bureau card received: a card goes out by bureau too.
    clickInto(box(QsoField::Callsign));
    key(Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(box(QsoField::Callsign)->text(), QStringLiteral("F5XYZ"));
    clickInto(box(QsoField::QSLIn));
    type(QStringLiteral("b"));
    EXPECT_EQ(box(QsoField::QSLOut)->text(), QStringLiteral("B"));
    EXPECT_TRUE(box(QsoField::QSLIn)->text().startsWith(QLatin1Char('B'))) << box(QsoField::QSLIn)->text().toStdString();
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    EXPECT_EQ(logRows(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = 'F5XYZ'")), (QList<QStringList>{{"B"}}));

    // "M" on a new QSO with DL1ABC queues cards for the earlier ones.
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC"));
    key(Qt::Key_Return);
    pickAndEnter("BandList", QStringLiteral("14"));
    pickAndEnter("ModeList", QStringLiteral("A1A"));
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    clickInto(box(QsoField::QSLOut));
    type(QStringLiteral("M"));
    EXPECT_TRUE(box(QsoField::QSLOut)->text().isEmpty());
    ASSERT_FALSE(prompter_->shown().empty());
    EXPECT_TRUE(prompter_->shown().back().text.startsWith(QStringLiteral("Do you wish to QSL All Previous QSO with DL1ABC")));
    EXPECT_EQ(logRows(QStringLiteral("SELECT QSLOut FROM LOG WHERE Callsign = 'DL1ABC'")), (QList<QStringList>{{"B"}, {"B"}}));
}

TEST_F(EnterRoad, MemberListsAreNamedInTheMenuAndFoundOnEnter)
{
    ASSERT_TRUE(firstStart());
    quit();
    folder_.write(QStringLiteral("Data/FISTS.LST"), "G3ZQS 1 Geo\r\nDL1ABC 12345 Hans\r\n");
    folder_.write(QStringLiteral("Data/ten-ten.txt"), "\xEF\xBB\xBF" "DL1ABC 4711 Hans 10-10\r\n");
    folder_.write(QStringLiteral("Data/skcc.txt"), "W1AW 1\r\n");
    ASSERT_TRUE(start());
    activate();
    QMenu* members = frame_->menu(QStringLiteral("mnuMembers"));
    ASSERT_NE(members, nullptr);
    EXPECT_TRUE(members->menuAction()->isVisible());
    EXPECT_EQ(frame_->menu(QStringLiteral("mnuMembers1"))->menuAction()->text(), QStringLiteral("skcc"));
    EXPECT_EQ(frame_->menu(QStringLiteral("mnuMembers2"))->menuAction()->text(), QStringLiteral("ten-ten"));
    for (const char* name : {"mnuFistsAuto", "mnuMembers2Auto"})
        if (!frame_->menuEntry(QString::fromLatin1(name))->isChecked())
            chooseMenu(name);
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC/P"));
    key(Qt::Key_Return);
    EXPECT_TRUE(child<QWidget>("NotificationFrame")->isVisible());
    EXPECT_EQ(child<QLabel>("NotificationText")->text(),
              QStringLiteral("FISTS\r\nDL1ABC 12345 Hans\r\n\r\nten-ten\r\nDL1ABC 4711 Hans 10-10"));
    clickInto(box(QsoField::Callsign));
    selectAllByKeys();
    type(QStringLiteral("K1XX"));
    key(Qt::Key_Return);
    EXPECT_FALSE(child<QWidget>("NotificationFrame")->isVisible());
}

TEST_F(EnterRoad, AMacroThatDoesNotFitIsToldAndNothingIsCut)
{
    startWithAutoDate();
    quit();
    // 60 characters: with "hello" and the blank between, four too many for Remarks.
    const QString longMacro = QStringLiteral("QSL VIA BUREAU ") + QString(45, QLatin1Char('X'));
    editSetting(QStringLiteral("F6Text"), longMacro);
    ASSERT_TRUE(start());
    activate();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC"));
    key(Qt::Key_Return);
    pickAndEnter("BandList", QStringLiteral("14"));
    pickAndEnter("ModeList", QStringLiteral("A1A"));
    clickInto(box(QsoField::Remarks));
    type(QStringLiteral("hello"));
    prompter_->clear();
    key(Qt::Key_F6);
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("The text of F6 does not fit into Remarks (64 characters at most)")});
    EXPECT_EQ(box(QsoField::Remarks)->text(), QStringLiteral("hello"));
    EXPECT_EQ(focusedName(), QStringLiteral("RemarksText"));
    // On an empty Remarks box it fits.
    selectAllByKeys();
    key(Qt::Key_Backspace);
    key(Qt::Key_F6);
    EXPECT_EQ(box(QsoField::Remarks)->text(), longMacro);
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    EXPECT_EQ(logRows(QStringLiteral("SELECT Remarks FROM LOG")), (QList<QStringList>{{longMacro}}));
}

TEST_F(EnterRoad, AFrequencyThatIsNoNumberIsRefusedWithOneWordAndNeverStored)
{
    startWithAutoDate();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("DL1ABC"));
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
    clickInto(box(QsoField::Band));
    selectAllByKeys();
    prompter_->clear();
    type(QStringLiteral("14..2"));
    // The key that would make it no number is refused and told once; the box
    // keeps the number and the focus.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("Enter only valid 'numeric' frequency Band")});
    EXPECT_EQ(box(QsoField::Band)->text(), QStringLiteral("14.2"));
    EXPECT_EQ(focusedName(), QStringLiteral("BandText"));
    // Backspace and more digits tell nothing.
    key(Qt::Key_Backspace);
    type(QStringLiteral("05"));
    EXPECT_EQ(shownTexts().size(), 1u);
    EXPECT_EQ(box(QsoField::Band)->text(), QStringLiteral("14.05"));
    ASSERT_NO_FATAL_FAILURE(retype(box(QsoField::Mode), QStringLiteral("A1A")));

    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_EQ(saved[0][0], QStringLiteral("DL1ABC"));
    // The band is kept as a Single.
    EXPECT_NEAR(saved[0][1].toDouble(), 14.05, 1e-5);
}

// Keys typed into the band list pick the band they name, key by key in one run;
// after a pause the next key starts a new run.
TEST_F(EnterRoad, TypingABandIntoTheBandListPicksThatBand)
{
    startWithAutoDate();
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("dl1abc"));
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
    auto* bands = child<QComboBox>("BandList");
    const auto pause = [] { QTest::qWait(QApplication::keyboardInputInterval() + 150); };
    struct Case {
        const char* typed;
        const char* shows;
    };
    const Case cases[] = {
        {"14", "14"},
        // The list shows 14 already: "14" keeps it (not 144 after a run past 18).
        {"14", "14"},
        {"144", "144"},
        {"14", "14"},
        {"7", "7"},
        {"21", "21"},
        {"50", "50"},
        {"1.8", "1.8"},
    };
    for (const Case& c : cases) {
        pause();
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(bands->currentText(), QString::fromLatin1(c.shows)) << c.typed;
        EXPECT_EQ(box(QsoField::Band)->text(), QString::fromLatin1(c.shows)) << c.typed;
        EXPECT_EQ(focusedName(), QStringLiteral("BandList")) << c.typed;
    }

    // "14" then a pause and "4": a new run, the band starting with 4 (432), not 144.
    pause();
    type(QStringLiteral("14"));
    pause();
    type(QStringLiteral("4"));
    EXPECT_EQ(bands->currentText(), QStringLiteral("432"));

    // The band picked by keys is the one saved.
    pause();
    type(QStringLiteral("14"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    const auto saved = logRows(QStringLiteral("SELECT Callsign, Band FROM LOG"));
    ASSERT_EQ(saved.size(), 1) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saved[0][1].toDouble(), 14.0);

    // Nothing starts with 9: the list stays, and the 9 goes into the
    // frequency box with the caret, as typed; 9 MHz lies in no band, so the
    // save names the box and stores nothing.
    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("dl2abc"));
    key(Qt::Key_Return);
    ASSERT_EQ(focusedName(), QStringLiteral("BandList"));
    const QString shown = bands->currentText();
    type(QStringLiteral("9"));
    EXPECT_EQ(bands->currentText(), shown);
    EXPECT_EQ(box(QsoField::Band)->text(), QStringLiteral("9"));
    EXPECT_EQ(focusedName(), QStringLiteral("BandText"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    prompter_->clear();
    QTest::mouseClick(child<QPushButton>("ENDButton"), Qt::LeftButton);
    ASSERT_EQ(shownTexts().size(), 1);
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("QSO NOT SAVED: 9 MHz is in no band.")))
        << shownTexts()[0].toStdString();
    EXPECT_EQ(focusedName(), QStringLiteral("BandText"));
    EXPECT_EQ(box(QsoField::Band)->text(), QStringLiteral("9"));
    EXPECT_TRUE(logRows(QStringLiteral("SELECT Band FROM LOG WHERE Callsign = 'DL2ABC'")).isEmpty());
}

// The toolbar's DX local time stays hidden from the start (the own station's
// look-up does not show the own local time as the DX one) until the look-up of
// a called station finds it.
TEST_F(EnterRoad, TheDxLocalTimeShowsOnlyOnceACallIsLookedUp)
{
    startWithAutoDate();
    auto* local = frame_->findChild<QLabel*>(QStringLiteral("localtime"));
    ASSERT_NE(local, nullptr);
    // The own station is worked out once the prefix table is in place.
    ASSERT_TRUE(test::waitFor([] { return !prefixReadUnderWay() && !logContext().OwnEntityCode.isEmpty(); }, 60000));
    // The frame's clock shows the label at its next tick when this is set.
    EXPECT_FALSE(prefixState().display.localtimeVisible);
    EXPECT_TRUE(local->isHidden());

    clickInto(box(QsoField::Callsign));
    type(QStringLiteral("ja1xyz"));
    key(Qt::Key_Return);
    EXPECT_EQ(child<QLabel>("Countrylabel_0")->text(), QStringLiteral("Japan"));
    EXPECT_TRUE(prefixState().display.localtimeVisible);
    ASSERT_TRUE(test::waitFor([&] { return !local->isHidden(); }, 20000));
    EXPECT_FALSE(local->text().isEmpty());
}
