// The faults of a QSO that breaks the one rule of a whole QSO, each at the
// door by which it reached the log: typed at the entry window (a band in no
// band plan, a mode the mode table lacks, an emptied or impossible start
// time, on a new QSO and on a stored one), the save a reload asks for, the
// DDE intake, a mode spelt otherwise than the operator's list spells it, a
// Search & Replace of a call or a start time, and the award registers after a
// correction or a delete. Each row runs in a program of its own, so one
// door's fault does not hide another's. A refused row ends on its refusal's
// own sign: the rule's words in the question the operator reads (the box
// they name focused, the QSO still on screen), or a peer's answer and the
// notification line.
#include "QsoRoadsFixture.h"

#include <QLocalSocket>

using namespace qv;
using namespace qv::test;

namespace qv::test {

class QsoRoadsRule;

struct RuleFault {
    const char* name;   // the test's name
    std::function<void(QsoRoadsRule&)> road;
};
inline void PrintTo(const RuleFault& fault, std::ostream* os) { *os << fault.name; }

class QsoRoadsRule : public QsoRoads, public ::testing::WithParamInterface<RuleFault> {
public:
    // What the rows of the table below do, as the fixture's own tests do.
    using QsoRoads::altE;
    using QsoRoads::awardChecksAnsweredYes;
    using QsoRoads::box;
    using QsoRoads::clickButton;
    using QsoRoads::clickToolbarButton;
    using QsoRoads::form;
    using QsoRoads::importFile;
    using QsoRoads::frame;
    using QsoRoads::key;
    using QsoRoads::menu;
    using QsoRoads::notedRefusal;
    using QsoRoads::prompter;
    using QsoRoads::registerRows;
    using QsoRoads::rows;
    using QsoRoads::run;
    using QsoRoads::shownSoFar;
    using QsoRoads::told;
    using QsoRoads::toldWords;
    using QsoRoads::type;
    using QsoRoads::value;

    // The keyboard's refusal: the rule's words in a question, the box they
    // name focused, the QSO still on screen.
    // The wait ends on the words; or at once on the fault itself (faultShown,
    // by default the QSO stored without a word) or on a question in other
    // words after those the drive expected (shownBefore of them).
    void refusedAtKeyboard(const QString& words, int field, const QString& call, std::function<bool()> faultShown = {},
                           size_t shownBefore = 0)
    {
        if (!faultShown)
            faultShown = [this, call] { return storedOnce(call); };
        const auto told = toldWords(words);
        waitFor([&] { return told() || faultShown() || prompter->shown().size() > shownBefore; }, 20000);
        ASSERT_TRUE(told()) << "never told \"" << words.toStdString() << "\"; shown: " << shownSoFar();
        QWidget* named = form()->box(field);
        EXPECT_TRUE(focused() == named || (focused() && focused()->parentWidget() == named))
            << "the focus is on " << (focused() ? focused()->objectName().toStdString() : std::string("nothing"))
            << ", not on " << named->objectName().toStdString();
        EXPECT_EQ(box(QsoField::Callsign), call);
    }
    // Call, Enter, the band's keys, Enter, the mode's keys; a box's keys go
    // to its list where the Enter chain leaves the focus.
    void typeBandAndMode(const char* call, const char* band, const char* mode)
    {
        ASSERT_NO_FATAL_FAILURE(typeCall(QString::fromLatin1(call)));
        key(Qt::Key_Return);
        type(QString::fromLatin1(band));
        key(Qt::Key_Return);
        type(QString::fromLatin1(mode));
    }
    // Two whole QSOs stored by the keys, so that >|, < reaches the first.
    void twoStored()
    {
        const std::vector<Road> stored = {
            {"dl3aaa, 14, J, END", "DL3AAA", true, [&] { typeCall(QStringLiteral("dl3aaa")); bandModeEnd(); }},
            {"dl3bbb, 14, J, END", "DL3BBB", true, [&] { typeCall(QStringLiteral("dl3bbb")); bandModeEnd(); }},
        };
        ASSERT_NO_FATAL_FAILURE(run(stored));
    }
    // File > Search & Replace: the field picked in its list, the two texts
    // typed, SEARCH; every question answered Yes.
    void searchAndReplace(const char* field, const QString& search, const QString& replacement)
    {
        ASSERT_NO_FATAL_FAILURE(menu("mnuFileSearchnReplace"));
        auto* window = frame->findChild<QWidget*>(QStringLiteral("frmSearchandReplace"));
        ASSERT_NE(window, nullptr);
        ASSERT_NO_FATAL_FAILURE(pickFromList(window->findChild<QComboBox*>(QStringLiteral("Combo1")), QString::fromLatin1(field)));
        ASSERT_NO_FATAL_FAILURE(retype(window->findChild<QLineEdit*>(QStringLiteral("txtSearchFor")), search));
        ASSERT_NO_FATAL_FAILURE(retype(window->findChild<QLineEdit*>(QStringLiteral("txtReplaceWith")), replacement));
        ASSERT_NO_FATAL_FAILURE(press(window->findChild<QPushButton*>(QStringLiteral("Command1"))));
    }
    // >|, <: the first stored QSO on screen, its STime box taken away with
    // Backspace and, when given, typed anew; then "<". The edit is refused in
    // the rule's words and the stored QSO is as it was.
    void editStoredSTime(const QString& typed, const QString& words)
    {
        ASSERT_NO_FATAL_FAILURE(twoStored());
        clickButton("Data1_Last");
        clickButton("Data1_Previous");
        ASSERT_EQ(box(QsoField::Callsign), QStringLiteral("DL3AAA"));
        const QString stored = value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = 'DL3AAA'")).toString();
        ASSERT_FALSE(stored.isEmpty());
        const std::vector<Road> edit = {
            {"the stored STime changed, <", "DL3AAA", false,
             [&] {
                 ASSERT_NO_FATAL_FAILURE(clickInto(form()->box(QsoField::STime)));
                 key(Qt::Key_Home);
                 key(Qt::Key_End, Qt::ShiftModifier);
                 key(Qt::Key_Backspace);
                 type(typed);
                 clickButton("Data1_Previous");
                 const auto written = [&] {
                     return value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = 'DL3AAA'")).toString() != stored;
                 };
                 ASSERT_NO_FATAL_FAILURE(refusedAtKeyboard(words, QsoField::STime, QStringLiteral("DL3AAA"), written));
                 EXPECT_EQ(box(QsoField::STime), typed);
                 EXPECT_EQ(value(QStringLiteral("SELECT STime FROM LOG WHERE Callsign = 'DL3AAA'")).toString(), stored);
                 // The box typed again as it was, the window goes on to a new QSO.
                 ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), stored));
                 clickButton("Data1_Last");
                 clickButton("Data1_Next");
             },
             toldWords(words)},
        };
        // The row counted as stored before, once, and still once after.
        const int before = rows(QStringLiteral("Callsign = 'DL3AAA'"));
        ASSERT_EQ(before, 1);
        for (const Road& r : edit) {
            SCOPED_TRACE(r.name);
            prompter->clear();
            r.drive();
            if (HasFatalFailure())
                return;
            EXPECT_EQ(rows(), 2);
            checkLogInvariant();
        }
    }
};

} // namespace qv::test

namespace {

const RuleFault kFaults[] = {
    {"BandInNoBandPlan",
     [](QsoRoadsRule& t) {
         t.run({{"f5abc, Enter, 20, Enter, cw, Enter, Alt+E", "F5ABC", false,
                 [&] {
                     t.typeBandAndMode("f5abc", "20", "cw");
                     t.key(Qt::Key_Return);
                     t.altE();
                     ASSERT_NO_FATAL_FAILURE(
                         t.refusedAtKeyboard(QStringLiteral("20 MHz is in no band"), QsoField::Band, QStringLiteral("F5ABC")));
                 },
                 t.toldWords(QStringLiteral("20 MHz is in no band"))}});
     }},
    {"ModeWibbleTypedIntoTheList",
     [](QsoRoadsRule& t) {
         t.run({{"zs9mod, Enter, 14, Enter, wibble, Alt+E", "ZS9MOD", false,
                 [&] {
                     t.typeBandAndMode("zs9mod", "14", "wibble");
                     t.altE();
                     ASSERT_NO_FATAL_FAILURE(t.refusedAtKeyboard(QStringLiteral("WIBBLE is not in the mode table"),
                                                                 QsoField::Mode, QStringLiteral("ZS9MOD")));
                 },
                 t.toldWords(QStringLiteral("WIBBLE is not in the mode table"))}});
     }},
    {"ModeZzThenEnd",
     [](QsoRoadsRule& t) {
         t.run({{"f6abc, Enter, 14, Enter, zz, Enter, END", "F6ABC", false,
                 [&] {
                     t.typeBandAndMode("f6abc", "14", "zz");
                     t.key(Qt::Key_Return);
                     t.clickButton("ENDButton");
                     ASSERT_NO_FATAL_FAILURE(t.refusedAtKeyboard(QStringLiteral("ZZ is not in the mode table"),
                                                                 QsoField::Mode, QStringLiteral("F6ABC")));
                 },
                 t.toldWords(QStringLiteral("ZZ is not in the mode table"))}});
     }},
    {"NewQsoWithSTimeEmptied",
     [](QsoRoadsRule& t) {
         t.run({{"dl2stm, Enter, 14, Enter, J, Enter, STime emptied, END", "DL2STM", false,
                 [&] {
                     t.typeBandAndMode("dl2stm", "14", "J");
                     t.key(Qt::Key_Return);
                     ASSERT_NO_FATAL_FAILURE(retype(t.form()->box(QsoField::STime), QString()));
                     t.clickButton("ENDButton");
                     ASSERT_NO_FATAL_FAILURE(
                         t.refusedAtKeyboard(QStringLiteral("no start time"), QsoField::STime, QStringLiteral("DL2STM")));
                 },
                 t.toldWords(QStringLiteral("no start time"))}});
     }},
    {"StoredQsoSTimeEmptied",
     [](QsoRoadsRule& t) { t.editStoredSTime(QString(), QStringLiteral("no start time")); }},
    {"StoredQsoSTime2460",
     [](QsoRoadsRule& t) {
         t.editStoredSTime(QStringLiteral("2460"), QStringLiteral("start time \"2460\" is not a time (HHMM or HHMMSS)"));
     }},
    {"TheReloadsSaveOfATypedQso",
     [](QsoRoadsRule& t) {
         // The import's reload of the log asks to save the QSO being typed.
         t.run({{"dl4imp, 14, J, STime emptied, File > Import of one whole QSO, Yes", "DL4IMP", false,
                 [&] {
                     t.typeBandAndMode("dl4imp", "14", "J");
                     t.key(Qt::Key_Return);
                     ASSERT_NO_FATAL_FAILURE(retype(t.form()->box(QsoField::STime), QString()));
                     t.prompter->answer(QMessageBox::Yes);   // "ENTERED QSO IS NOT SAVED SAVE NOW?"
                     ASSERT_NO_FATAL_FAILURE(t.importFile(
                         QStringLiteral("one.adi"),
                         "<CALL:6>SM6ONE<QSO_DATE:8>20240301<TIME_ON:4>1300<BAND:3>20m<MODE:2>CW<EOR>\n",
                         QStringLiteral("Imported 1 QSO records - ")));
                     EXPECT_TRUE(t.told(QStringLiteral("ENTERED QSO IS NOT SAVED SAVE NOW?"))) << t.shownSoFar();
                     ASSERT_NO_FATAL_FAILURE(t.refusedAtKeyboard(QStringLiteral("no start time"), QsoField::STime,
                                                                 QStringLiteral("DL4IMP"), {}, 1));
                 },
                 t.toldWords(QStringLiteral("no start time")), 1}});
     }},
    {"DdeWithADateThatIsNoDate",
     [](QsoRoadsRule& t) {
         t.run({{"DDE_Callsign=K1BAD, DDE_Date=31-Foo-2024, DDE_Log=2", "K1BAD", false,
                 [&] {
                     ASSERT_NO_FATAL_FAILURE(t.menu("mnuDDEItemsWindow"));
                     QLocalSocket peer;
                     peer.connectToServer(StationProgram::ddeServerName());
                     ASSERT_TRUE(peer.waitForConnected(5000)) << peer.errorString().toStdString();
                     peer.write("DDE_Callsign=K1BAD\nDDE_Date=31-Foo-2024\nDDE_Log=2\n");
                     peer.flush();
                     QStringList answers;
                     ASSERT_TRUE(waitFor([&] {
                         while (peer.canReadLine())
                             answers << QString::fromUtf8(peer.readLine()).trimmed();
                         return answers.size() >= 3;
                     }, 20000)) << answers.join(QStringLiteral(" | ")).toStdString();
                     EXPECT_EQ(answers.at(0), QStringLiteral("OK"));
                     EXPECT_EQ(answers.at(1), QStringLiteral("OK"));
                     // No "OK" for a QSO that was not logged.
                     EXPECT_NE(answers.at(2), QStringLiteral("OK")) << "the peer was told its QSO was logged";
                 },
                 t.notedRefusal(QStringLiteral("K1BAD"), QStringLiteral("\"31-Foo-2024\" is not a date"))}});
     }},
    {"CwOnAListThatSaysA1A",
     [](QsoRoadsRule& t) {
         t.run({{"k1abc, Enter, 7, Enter, cw, Enter, Alt+E", "K1ABC", true,
                 [&] {
                     t.typeBandAndMode("k1abc", "7", "cw");
                     t.key(Qt::Key_Return);
                     t.altE();
                 }}});
         // The list's spelling, as the rig's hand-over stores it.
         EXPECT_EQ(t.value(QStringLiteral("SELECT Band || ' ' || Mode FROM LOG WHERE Callsign = 'K1ABC'")).toString(),
                   QStringLiteral("7 A1A"));
     }},
    {"SearchAndReplaceOfACallInLowerCase",
     [](QsoRoadsRule& t) {
         ASSERT_NO_FATAL_FAILURE(t.twoStored());
         t.run({{"Search & Replace: Callsign DL3AAA by dl3zzz", "", false, [&] {
             ASSERT_NO_FATAL_FAILURE(t.searchAndReplace("Callsign", QStringLiteral("DL3AAA"), QStringLiteral("dl3zzz")));
             // The call as the log stores calls.
             EXPECT_EQ(t.value(QStringLiteral("SELECT group_concat(Callsign, ' ') FROM LOG ORDER BY QSONo")).toString(),
                       QStringLiteral("DL3ZZZ DL3BBB"));
         }}});
     }},
    {"SearchAndReplaceOfAStartTimeByNothing",
     [](QsoRoadsRule& t) {
         ASSERT_NO_FATAL_FAILURE(t.twoStored());
         const QString times = t.value(QStringLiteral("SELECT group_concat(STime, ' ') FROM LOG ORDER BY QSONo")).toString();
         const QString first = times.section(QLatin1Char(' '), 0, 0);
         t.run({{"Search & Replace: STime by nothing", "", false,
                 [&] {
                     ASSERT_NO_FATAL_FAILURE(t.searchAndReplace("STime", first, QString()));
                     EXPECT_EQ(t.value(QStringLiteral("SELECT group_concat(STime, ' ') FROM LOG ORDER BY QSONo")).toString(), times);
                 },
                 t.toldWords(QStringLiteral("no start time"))}});
     }},
    {"RegistersAfterTheBandIsCorrected",
     [](QsoRoadsRule& t) {
         // The slots are written for 50 MHz FM after the questions; the QSO is
         // stored on 14.2: a slot must follow what is stored.
         t.run({{"oh0abd, 50.1, FM, KP05AB, Enter, Yes to every question, Band 14.2, END", "OH0ABD", true,
                 [&] {
                     ASSERT_NO_FATAL_FAILURE(t.awardChecksAnsweredYes(QStringLiteral("OH0ABD")));
                     ASSERT_NO_FATAL_FAILURE(retype(t.form()->box(QsoField::Band), QStringLiteral("14.2")));
                     t.clickButton("ENDButton");
                 }}});
     }},
    {"RegistersAfterTheCallIsCorrected",
     [](QsoRoadsRule& t) {
         // The questions asked for OH0ABC; the QSO stored as OH0ABD is what
         // the registers count.
         t.run({{"oh0abc, 50.1, FM, KP05AB, Enter, Yes to every question, the call corrected to OH0ABD, END", "OH0ABD", true,
                 [&] {
                     ASSERT_NO_FATAL_FAILURE(t.awardChecksAnsweredYes(QStringLiteral("OH0ABC")));
                     ASSERT_NO_FATAL_FAILURE(retype(t.form()->box(QsoField::Callsign), QStringLiteral("oh0abd")));
                     t.clickButton("ENDButton");
                 }}});
         for (const char* file : {"DXCC.MDB", "VHF.MDB"}) {
             EXPECT_EQ(t.registerRows(file, QStringLiteral("OH0ABD")), 1) << file << " does not count the stored QSO";
             EXPECT_EQ(t.registerRows(file, QStringLiteral("OH0ABC")), 0) << file;
         }
     }},
    {"RegistersAfterAStoredQsoIsDeleted",
     [](QsoRoadsRule& t) {
         t.run({{"oh0abe, 50.1, FM, KP05AB, Enter, Yes to every question, END", "OH0ABE", true,
                 [&] {
                     ASSERT_NO_FATAL_FAILURE(t.awardChecksAnsweredYes(QStringLiteral("OH0ABE")));
                     t.clickButton("ENDButton");
                 }},
                {">|, the toolbar's delete, OK", "OH0ABE", false,
                 [&] {
                     t.clickButton("Data1_Last");
                     ASSERT_EQ(t.box(QsoField::Callsign), QStringLiteral("OH0ABE"));
                     ASSERT_NO_FATAL_FAILURE(t.clickToolbarButton(6));   // its question answered OK
                     ASSERT_TRUE(waitFor([&] { return t.rows() == 0; }, 20000));
                 },
                 {}, -1}});
     }},
};

} // namespace

TEST_P(QsoRoadsRule, EachDoorAsksTheRuleOfAWholeQso)
{
    ASSERT_NO_FATAL_FAILURE(startWith(false));
    GetParam().road(*this);
}

INSTANTIATE_TEST_SUITE_P(Faults, QsoRoadsRule, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<RuleFault>& info) { return std::string(info.param.name); });
