// The Log Check Robot driven by the operator on a real log file: opened from
// the Tools menu by mouse, boxes ticked and START clicked; what lands in the
// award registers, the log and the two text logs; a STOP clicked mid-walk; a
// log another program locks while the robot walks it.
#include "SeededLog.h"

#include "callsign/PrefixInformation.h"
#include "convert/DecimalText.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>

using namespace qv;

namespace {

struct RobotQso {
    const char* call;
    const char* date;
    double band;
    const char* reportIn;
    int code;
    const char* remarks;
    const char* sTime = "1200";
};

class RobotWalks : public test::SeededLogTest {
protected:
    // The log holds these QSOs when the program starts; LOAD is clicked.
    template <size_t N>
    void startWithQsos(const RobotQso (&qsos)[N])
    {
        ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
        quit();
        {
            auto db = Database::open(logPath());
            for (const RobotQso& q : qsos)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                        "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, ?, "
                                        "'1201', ?, 'CW', '100', '599', ?, ?, '', '', '', '', ?)"),
                         {QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.sTime),
                          q.band, QString::fromLatin1(q.reportIn), QString::fromLatin1(q.remarks), q.code});
        }
        ASSERT_TRUE(start());
        ASSERT_NO_FATAL_FAILURE(activate());
        QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);   // LOAD
        ASSERT_EQ(frame_->pageForm()->PageGrid()->model()->rowCount(), int(N));
    }

    // Tools, "&Log Check Robot": the robot's first frame shows.
    void openRobot()
    {
        ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuLCR"));
        ASSERT_TRUE(child<QWidget>("LCRFrame")->isVisible());
    }
    void click(const char* name)
    {
        auto* b = form()->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
        // A box is clicked on its square, a button in its middle.
        const QPoint at = qobject_cast<QCheckBox*>(b) ? QPoint(6, b->height() / 2) : QPoint(b->width() / 2, b->height() / 2);
        QTest::mouseClick(b, Qt::LeftButton, {}, at);
    }
    void tick(std::initializer_list<const char*> boxes)
    {
        for (const char* b : boxes) {
            ASSERT_NO_FATAL_FAILURE(click(b));
            EXPECT_TRUE(child<QCheckBox>(b)->isChecked()) << b;
        }
    }
    QString programFile(const char* name) const { return QString::fromLatin1(folder_.read(QString::fromLatin1(name))); }
    QList<QStringList> registerRows(const char* file, const QString& sql) const
    {
        auto db = Database::open(folder_.file(QStringLiteral("Logs/G4ABC/") + QLatin1String(file)), Database::Mode::ReadOnly);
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
};

const RobotQso kLog[] = {
    {"DL1ABC", "2024-03-01", 50.1, "579", 230, "JO31 nice"},
    {"G3ABC", "2024-03-02", 14.025, "599", 0, ""},
    {"CQ", "2024-03-03", 14.025, "599", 0, "JO40"},
    {"DL0TEST", "2024-03-04", 14.025, "599", 230, "JO40"},
    {"DL1XYZ/MM", "2024-03-05", 144.3, "599", 230, "JO40"},
    {"DL2AAA", "2024-03-06", 14.025, "", 230, "JO60"},
};

} // namespace

TEST_F(RobotWalks, AutoWithLogAllFillsTheRegistersAndBothTextLogs)
{
    ASSERT_NO_FATAL_FAILURE(startWithQsos(kLog));
    ASSERT_GE(LeadingNumber(prefixInformation().lblVersion), 3.0) << prefixInformation().lblVersion.toStdString();
    ASSERT_NO_FATAL_FAILURE(openRobot());
    EXPECT_FALSE(child<QCheckBox>("chkLCRLogAll")->isEnabled());
    ASSERT_NO_FATAL_FAILURE(tick({"chkDXCC", "chkVHF", "chkAutoRobot", "chkPrefixError", "chkLCRLogAll"}));
    EXPECT_TRUE(child<QWidget>("AutoLED")->isVisible());
    const char* const row[] = {"Command5", "cmdDirection", "Command10", "Command6"};
    QList<QRect> before;
    for (const char* name : row)
        before << QRect(child<QPushButton>(name)->mapToGlobal(QPoint(0, 0)), child<QPushButton>(name)->size());
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));

    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE"))) << shownTexts().join('|').toStdString();
    // No question in Auto: the only message is the walk's end.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("FINISHED UPDATE")});
    EXPECT_EQ(child<QPushButton>("Command5")->text(), QStringLiteral("START"));
    EXPECT_TRUE(child<QPushButton>("Command29")->isVisible());
    EXPECT_TRUE(child<QPushButton>("txtErrors")->isVisible());
    // The Log and Errors buttons appear without moving the row above them on
    // the screen: the pointer stays on the button it was on.
    QCoreApplication::processEvents();
    for (int i = 0; i < int(std::size(row)); ++i)
        EXPECT_EQ(QRect(child<QPushButton>(row[i])->mapToGlobal(QPoint(0, 0)), child<QPushButton>(row[i])->size()),
                  before.at(i))
            << row[i];
    EXPECT_TRUE(form()->core().Data1().isNewRecord());

    // The registers: DL1ABC's DXCC slot; the grid squares of DL1ABC and the
    // maritime-mobile station, which gets nothing else.
    EXPECT_EQ(registerRows("DXCC.MDB", QStringLiteral("SELECT Callsign, Code, Band FROM Worked ORDER BY Callsign")),
              (QList<QStringList>{{"DL1ABC", "230", "50"}}));
    const auto squares = registerRows("VHF.MDB", QStringLiteral("SELECT Callsign FROM Worked ORDER BY Callsign"));
    EXPECT_EQ(squares.size(), 2) << squares.size();
    // The log itself is unchanged: problems are logged, not mended, with "Log Errors".
    EXPECT_EQ(logRows(QStringLiteral("SELECT Code FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"230"}, {"0"}, {"0"}, {"230"}, {"230"}, {"230"}}));

    const QString errors = programFile("ErrorCallLog.txt");
    EXPECT_TRUE(errors.startsWith(QString(183, QLatin1Char('-')) + QStringLiteral("\r\nG4ABC - Robot Check on: ")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("\r\nLog Code 0: \tG3ABC\t\t"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("\r\nCode Disparity: \tG3ABC\t\t"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("DL2AAA")));
    const QString lcr = programFile("LCRlog.txt");
    EXPECT_TRUE(lcr.contains(QStringLiteral("ERROR")) && lcr.contains(QStringLiteral("G3ABC"))) << lcr.toStdString();
    EXPECT_TRUE(lcr.contains(QStringLiteral("DXCC")) && lcr.contains(QStringLiteral("DL1ABC"))) << lcr.toStdString();

    // The switches kept in the settings file come back with the next start.
    quit();
    const QString ini = QString::fromLatin1(folder_.read(QStringLiteral("Quorvane.ini")));
    EXPECT_TRUE(ini.contains(QStringLiteral("LCR_ChkDXCC=1"))) << ini.toStdString();
    EXPECT_TRUE(ini.contains(QStringLiteral("LCR_ChkVHF=1")));
    EXPECT_TRUE(ini.contains(QStringLiteral("LCR_ChkIOTA=0")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(openRobot());
    EXPECT_TRUE(child<QCheckBox>("chkDXCC")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("chkVHF")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("chkAutoRobot")->isChecked());
}

TEST_F(RobotWalks, AnsweredQuestionChangesTheCodeAndStopStaysOnItsQso)
{
    const RobotQso qsos[] = {
        {"G3ABC", "2024-03-02", 14.025, "599", 230, ""},
        {"DL1AAA", "2024-03-03", 14.025, "599", 0, ""},
        {"DL1BBB", "2024-03-04", 14.025, "599", 230, ""},
        {"DL1CCC", "2024-03-05", 14.025, "599", 230, ""},
    };
    ASSERT_NO_FATAL_FAILURE(startWithQsos(qsos));
    ASSERT_NO_FATAL_FAILURE(openRobot());
    prompter_->clear();
    // G3ABC was logged as Germany: Yes to the question.
    prompter_->answer(QMessageBox::Yes);
    // STOP is clicked as soon as the walk lets the window's events run again
    // after DL1AAA.
    int yields = 0;
    QTimer stopper;
    stopper.setInterval(0);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        if (form()->core().Data1().text(QsoField::Callsign) == QLatin1String("DL1BBB") && ++yields == 1) {
            stopper.stop();
            click("Command5");
        }
    });
    stopper.start();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    stopper.stop();

    const QStringList shown = shownTexts();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Club Log Indicates this country as "))) << shown.first().toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_EQ(child<QPushButton>("Command5")->text(), QStringLiteral("START"));
    EXPECT_EQ(child<QLineEdit>("CallsignText")->text(), QStringLiteral("DL1BBB"));
    EXPECT_TRUE(child<QPushButton>("Command10")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("Command6")->isEnabled());
    // G3ABC's answer and DL1AAA's silent correction are in the file.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Code FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"G3ABC", "223"}, {"DL1AAA", "230"}, {"DL1BBB", "230"}, {"DL1CCC", "230"}}));
}

// The robot's edit of a QSO is asked the rule and stored before any register
// counts the QSO: an edit the rule refuses leaves no slot (the walk stops on
// it and says why); a stored one leaves the slot of the QSO as the log keeps
// it (its corrected entity). Mended by the operator and
// walked again, the refused one is counted as stored.
TEST_F(RobotWalks, RegistersCountTheRobotsEditOnlyOnceItIsStored)
{
    const RobotQso qsos[] = {
        {"DL1AAA", "2024-03-01", 14.025, "599", 0, ""},
        // An old row whose start time the rule refuses: its corrected entity
        // cannot be written.
        {"G3ABC", "2024-03-02", 7.025, "599", 0, "", "2599"},
        {"DL1CCC", "2024-03-03", 3.525, "599", 230, ""},
    };
    ASSERT_NO_FATAL_FAILURE(startWithQsos(qsos));
    ASSERT_NO_FATAL_FAILURE(openRobot());
    ASSERT_NO_FATAL_FAILURE(tick({"chkDXCC", "chkAutoRobot"}));
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));

    bool told = false;
    for (const QString& t : shownTexts())
        told = told || (t.startsWith(QStringLiteral("QSO NOT CHANGED")) && t.contains(QStringLiteral("2599")));
    EXPECT_TRUE(told) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_EQ(child<QPushButton>("Command5")->text(), QStringLiteral("START"));
    EXPECT_EQ(child<QLineEdit>("CallsignText")->text(), QStringLiteral("G3ABC"));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Code, STime FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"DL1AAA", "230", "1200"}, {"G3ABC", "0", "2599"}, {"DL1CCC", "230", "1200"}}));
    const QString worked = QStringLiteral("SELECT Callsign, Code, Band FROM Worked ORDER BY Callsign");
    EXPECT_EQ(registerRows("DXCC.MDB", worked), (QList<QStringList>{{"DL1AAA", "230", "14"}}));

    // The operator mends the time; START goes on from the QSO.
    ASSERT_NO_FATAL_FAILURE(retype(form()->box(QsoField::STime), QStringLiteral("1205")));
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE"))) << shownTexts().join('|').toStdString();
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign, Code, STime FROM LOG ORDER BY QSONo")),
              (QList<QStringList>{{"DL1AAA", "230", "1200"}, {"G3ABC", "223", "1205"}, {"DL1CCC", "230", "1200"}}));
    EXPECT_EQ(registerRows("DXCC.MDB", worked),
              (QList<QStringList>{{"DL1AAA", "230", "14"}, {"DL1CCC", "230", "3.5"}, {"G3ABC", "223", "7"}}));
}

// A slot the QSO made under its old entity on an earlier walk goes with the
// edit that corrects the entity: the register holds the QSO as stored.
TEST_F(RobotWalks, AnEntityCorrectedOnALaterWalkTakesItsOldSlotAlong)
{
    const RobotQso qsos[] = {{"G3ABC", "2024-03-02", 14.025, "599", 230, ""}};
    ASSERT_NO_FATAL_FAILURE(startWithQsos(qsos));
    ASSERT_NO_FATAL_FAILURE(openRobot());
    ASSERT_NO_FATAL_FAILURE(tick({"chkDXCC", "chkAutoRobot"}));
    const QString worked = QStringLiteral("SELECT Callsign, Code, Band FROM Worked ORDER BY Callsign");
    prompter_->clear();
    prompter_->answer(QMessageBox::No);   // Germany stays, for now
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    ASSERT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE"))) << shownTexts().join('|').toStdString();
    EXPECT_EQ(registerRows("DXCC.MDB", worked), (QList<QStringList>{{"G3ABC", "230", "14"}}));

    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);   // England, as Club Log says
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    ASSERT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE"))) << shownTexts().join('|').toStdString();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Code FROM LOG")), QStringLiteral("223"));
    EXPECT_EQ(registerRows("DXCC.MDB", worked), (QList<QStringList>{{"G3ABC", "223", "14"}}));
}

TEST_F(RobotWalks, ALogLockedByAnotherProgramLosesNothingAndIsTold)
{
    const RobotQso qsos[] = {
        {"DL1AAA", "2024-03-01", 14.025, "599", 230, ""},
        {"G3ABC", "2024-03-02", 14.025, "599", 0, ""},
        {"DL1CCC", "2024-03-03", 14.025, "599", 230, ""},
    };
    ASSERT_NO_FATAL_FAILURE(startWithQsos(qsos));
    ASSERT_NO_FATAL_FAILURE(openRobot());
    // Another program takes the log's write lock once the walk has started.
    std::shared_ptr<Database> other;
    QTimer locker;
    locker.setInterval(0);
    QObject::connect(&locker, &QTimer::timeout, [&] {
        locker.stop();
        other = Database::open(logPath());
        other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    });
    locker.start();
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    ASSERT_TRUE(other);

    // The correction of G3ABC could not be written: the operator is told, the
    // walk stops on it and the correction waits in its box.
    bool told = false;
    for (const QString& t : shownTexts())
        told = told || t.startsWith(QStringLiteral("QSO NOT SAVED"));
    EXPECT_TRUE(told) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_EQ(child<QPushButton>("Command5")->text(), QStringLiteral("START"));
    EXPECT_EQ(child<QLineEdit>("CallsignText")->text(), QStringLiteral("G3ABC"));
    EXPECT_EQ(form()->core().Data1().text(QsoField::Code), QStringLiteral("223"));
    other->exec(QStringLiteral("ROLLBACK"));
    other.reset();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("0"));

    // The lock gone, START goes on from there and the correction lands.
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE"))) << shownTexts().join('|').toStdString();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Code FROM LOG ORDER BY QSONo")), QStringLiteral("230\n223\n230"));
}

namespace {

// The robot in Auto with "Check DXCC", G3ABC logged as Germany and the
// question about Club Log's entity answered Yes: the DXCC register follows the
// QSO to England in the same step.
struct EntityMoveCase {
    const char* name;
    std::vector<RobotQso> log;
    QList<QStringList> worked;   // Callsign, Code, Band of DXCC.MDB afterwards
};

} // namespace

class RobotEntityMove : public RobotWalks, public testing::WithParamInterface<EntityMoveCase> {};

TEST_P(RobotEntityMove, ACodeChangedByTheRobotMovesTheQsosRegisterSlot)
{
    const EntityMoveCase& c = GetParam();
    ASSERT_TRUE(firstStart(QStringLiteral("G4ABC")));
    quit();
    {
        auto db = Database::open(logPath());
        for (const RobotQso& q : c.log)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, "
                                    "ReportIn, Remarks, User, QSLIn, QSLOut, Prop, Code) VALUES (?, ?, '1200', "
                                    "'1201', ?, 'CW', '100', '599', ?, ?, '', '', '', '', ?)"),
                     {QString::fromLatin1(q.call), QString::fromLatin1(q.date), q.band, QString::fromLatin1(q.reportIn),
                      QString::fromLatin1(q.remarks), q.code});
    }
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);   // LOAD
    ASSERT_NO_FATAL_FAILURE(openRobot());
    ASSERT_NO_FATAL_FAILURE(tick({"chkDXCC", "chkAutoRobot"}));
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);   // England, as Club Log says
    ASSERT_NO_FATAL_FAILURE(click("Command5"));
    const QStringList shown = shownTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Club Log Indicates this country as "))) << shown.first().toStdString();
    EXPECT_EQ(shown.last(), QStringLiteral("FINISHED UPDATE"));
    EXPECT_EQ(sqlite(QStringLiteral("SELECT Code FROM LOG WHERE Callsign = 'G3ABC'")), QStringLiteral("223"));
    EXPECT_EQ(registerRows("DXCC.MDB", QStringLiteral("SELECT Callsign, Code, Band FROM Worked ORDER BY Callsign, Code")),
              c.worked)
        << c.name;
    // Every entity and band of the log is a slot of the register, and no other.
    QStringList keys;
    for (const QStringList& r : c.worked)
        keys << r.at(1) + QLatin1Char('/') + r.at(2);
    keys.sort();
    keys.removeDuplicates();
    EXPECT_EQ(sqlite(QStringLiteral("SELECT group_concat(k) FROM (SELECT DISTINCT Code || '/' || CAST(Band AS INTEGER) AS k"
                                    " FROM LOG ORDER BY k)")),
              keys.join(QLatin1Char(',')))
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RobotEntityMove,
    testing::Values(
        // The slot G3ABC made for Germany on 20 m moves to England.
        EntityMoveCase{"moved",
                       {{"G3ABC", "2024-03-02", 14.025, "599", 230, ""}, {"DL1BBB", "2024-03-04", 7.025, "599", 230, ""}},
                       {{"DL1BBB", "230", "7"}, {"G3ABC", "223", "14"}}},
        // England has 20 m already: G3ABC's Germany slot goes, England's stays.
        EntityMoveCase{"merged",
                       {{"G4XYZ", "2024-03-01", 14.025, "599", 223, ""},
                        {"G3ABC", "2024-03-02", 14.025, "599", 230, ""},
                        {"DL1BBB", "2024-03-04", 7.025, "599", 230, ""}},
                       {{"DL1BBB", "230", "7"}, {"G4XYZ", "223", "14"}}},
        // Another German QSO on 20 m keeps Germany's slot, which now names
        // that QSO; England gets its own.
        EntityMoveCase{"kept",
                       {{"G3ABC", "2024-03-02", 14.025, "599", 230, ""}, {"DL1BBB", "2024-03-04", 14.030, "599", 230, ""}},
                       {{"DL1BBB", "230", "14"}, {"G3ABC", "223", "14"}}}),
    [](const testing::TestParamInfo<EntityMoveCase>& i) { return std::string(i.param.name); });
