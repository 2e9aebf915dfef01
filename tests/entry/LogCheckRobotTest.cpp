// The Log Check Robot's walks over a real log file: which QSOs reach the award
// registers, the problem lines of ErrorCallLog.txt and LCRlog.txt, the entity
// corrections written back through the window's record, STOP, the search-page
// walk and a log that cannot be written mid-walk.
#include "EntryFixture.h"

#include "callsign/PrefixInformation.h"
#include "entry/robot/LogCheckRobot.h"
#include "entry/robot/RobotAwardCalls.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsSecrets.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace qv::test {
namespace {

// Entities by prefix; by number when asked by number (as the prefix database
// answers with the logged entity's record).
class RobotCountries : public CountryLookup {
public:
    bool usesClubLog() const override { return false; }
    // Matches by entity number only when byCode is set and code is positive; otherwise matches by
    // callsign prefix. The first table entry that matches wins. For example, "DL5XX" by prefix
    // gives 230, while code 223 by number gives England. The last two arguments are ignored.
    CountryInfo resolve(const QString& callsign, const QDateTime&, int code, bool byCode, const QString&) override
    {
        struct Entity {
            const char* prefix;
            int code;
            const char* country;
            const char* cqZone;
        };
        // Because matching is by startsWith, any call beginning with "G" resolves to England and
        // any beginning with "W" to United States. No entry starts with "Z", so "Z60A" falls
        // through to the check below.
        static const Entity entities[] = {{"DL", 230, "Fed. Rep. of Germany", "14"},
                                          {"G", 223, "England", "14"},
                                          {"W", 291, "United States", "5"},
                                          {"1A", 246, "Sov. Mil. Order of Malta", "15"},
                                          {"XZ", 309, "Myanmar", "26"}};
        // A callsign that matches nothing, such as "7Q7XX", comes back with Found left at its
        // default and no country.
        CountryInfo info;
        info.Callsign = callsign;
        for (const Entity& e : entities)
            if ((byCode && code > 0) ? e.code == code : callsign.startsWith(QLatin1String(e.prefix))) {
                info.Found = info.Found2 = true;
                info.Code = e.code;
                info.Country = QString::fromLatin1(e.country);
                info.CQZone = QString::fromLatin1(e.cqZone);
                break;
            }
        // The Kosovo call area resolves to 522.
        if (!byCode && callsign.startsWith(QLatin1String("Z6"))) {
            info.Found = info.Found2 = true;
            info.Code = 522;
            info.Country = QStringLiteral("Republic of Kosovo");
        }
        return info;
    }
};

// Every register call the robot makes, as "register:callsign:value".
class RecordingCalls : public RobotAwardCalls {
public:
    // Only chkIIA reports no update, which is why BoxesFollowTheirRules expects that box to stay
    // disabled.
    bool hasUpdate(const QString& box) const override { return box != QLatin1String("chkIIA"); }
    void grid(const QString& locator, RobotQso& q) override { calls << "grid:" + q.callsign + ":" + locator; }
    // Besides recording the call, this sets QSLOut to "B" when the robot's flagQslForAnyNew is on
    // and the QSO has none yet. FlagQslForAnyNewIsWrittenWithTheQso reads that value back from the
    // log. QString::number prints the code 230 as "230".
    void dxcc(const QString& country, double code, RobotQso& q) override
    {
        calls << "dxcc:" + q.callsign + ":" + country + ":" + QString::number(code);
        if (robotState().flagQslForAnyNew && q.qslOut.isEmpty())
            q.qslOut = QStringLiteral("B");
    }
    void waz(int zone, RobotQso& q) override { calls << "waz:" + q.callsign + ":" + QString::number(zone); }
    void iota(const QString& reference, RobotQso& q) override { calls << "iota:" + q.callsign + ":" + reference; }
    // Calls are kept in the order the robot made them, so the tests compare the walk order as well
    // as the content.
    QStringList calls;
};

class LogCheckRobotTest : public EntryFixture {
protected:
    // robotState() is state shared across tests, so it is reset here and again in TearDown. The
    // operator callsign G4TST reappears at the head of the ErrorCallLog.txt header line.
    void SetUp() override
    {
        EntryFixture::SetUp();
        logPath = makeLog();
        userConfig().options.LogDateFormat = QStringLiteral("dd/mm/yyyy");
        userConfig().identity.OperatorCallsign = QStringLiteral("G4TST");
        logContext().LocalComputerName = QStringLiteral("SHACK");
        frame.setMenuChecked(QStringLiteral("mnuPrefixAuto"), true);
        prefixInformation().lblVersion = QStringLiteral("3.21");
        robotState() = RobotState();
    }
    void TearDown() override
    {
        // The robot is destroyed before the core because it was built holding a reference to
        // *core.
        robot.reset();
        core.reset();
        robotState() = RobotState();
        EntryFixture::TearDown();
    }

    struct Qso {
        const char* call;
        const char* date;
        const char* reportIn;
        // The logged entity number. A 0 is reported by the robot as "Log Code 0" and corrected
        // without a question.
        int code;
        const char* remarks;
    };
    // The log holds these QSOs (14.025 MHz CW at 12:00), then is loaded.
    void load(std::initializer_list<Qso> qsos)
    {
        {
            // The inner block ends db's lifetime before EntryCore opens the same log file.
            auto db = Database::open(logPath);
            // Each row binds five values in this order: callsign, date, report in, remarks, code.
            // Time, band, mode and report out are fixed.
            for (const Qso& q : qsos)
                db->exec(QStringLiteral("INSERT INTO LOG (Callsign, Date, STime, Band, Mode, ReportOut, ReportIn, "
                                        "Remarks, User, QSLIn, QSLOut, Code) VALUES (?, ?, '1200', 14.025, 'CW', "
                                        "'599', ?, ?, '', '', '', ?)"),
                         {QString::fromLatin1(q.call), QString::fromLatin1(q.date), QString::fromLatin1(q.reportIn),
                          QString::fromLatin1(q.remarks), q.code});
        }
        // LogFormLoaded is set between GetTable and LOAD, so LOAD runs with the log form counted
        // as loaded.
        core = std::make_unique<EntryCore>(nullptr, &frame, &countries, nullptr);
        core->GetTable();
        logContext().LogFormLoaded = true;
        core->LOAD();
        // The log's award folder holds every register, the prefix database is there.
        for (const char* menu : {"mnuPrefix", "mnuDXCC", "mnuIOTA", "mnuIslands", "mnuLocator", "mnuManager", "mnuUSCH",
                                 "mnuWAS", "mnuWAZ", "mnuWAE"})
            frame.setMenuEnabled(QString::fromLatin1(menu), true);
        // chkIIA is enabled here too, yet the robot still keeps it disabled because hasUpdate
        // refuses it.
        for (const char* box : {"chkDXCC", "chkVHF", "chkIOTA", "chkWAZ", "chkWAS", "chkWAB", "chkWAE", "chkUSCH",
                                "chkManagers", "chkUser", "chkIOCA", "chkAutoAddQSL", "chkUSI", "chkIOSA", "chkIIA"})
            frame.setMenuEnabled(QString::fromLatin1(box), true);
        LogCheckRobot::Services services;
        // Tests hook onYield to act in the middle of a walk, for example to click STOP or to lock
        // the log. Leaving it empty makes the yield do nothing.
        services.yield = [this] {
            if (onYield)
                onYield();
        };
        // The list is read when the walk asks for it, so tests must set searchPage before clicking
        // the search-page button.
        services.searchPageQsoNumbers = [this] { return searchPage; };
        robot = std::make_unique<LogCheckRobot>(*core, &calls, services);
        // open() reads the menu states into the boxes. BoxesFollowTheirRules calls it again after
        // changing mnuIslands to see the effect.
        robot->open();
    }
    void tick(std::initializer_list<const char*> boxes)
    {
        // Boxes are ticked in the order given. This matters because "Log All" only takes a tick
        // after "Auto" is on; unticking goes through setChecked directly.
        for (const char* b : boxes)
            robot->setChecked(QString::fromLatin1(b), true);
    }
    QStringList codes() const
    {
        QStringList c;
        // Ordered by QSONo, so the list follows the order in which load inserted the QSOs.
        for (const QStringList& r : readRows(logPath, QStringLiteral("SELECT Code FROM LOG ORDER BY QSONo")))
            c << r.at(0);
        return c;
    }
    QString text(const char* file) const
    {
        QFile f(folder.file(QString::fromLatin1(file)));
        // A missing file yields an empty string, which lets checks on absent logs read as "not
        // contains".
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    EntryFrame frame;
    RobotCountries countries;
    RecordingCalls calls;
    std::unique_ptr<EntryCore> core;
    std::unique_ptr<LogCheckRobot> robot;
    std::function<void()> onYield;
    // QSO numbers the search page would hand to the robot, in the order they are walked.
    QList<double> searchPage;
    QString logPath;
};

TEST_F(LogCheckRobotTest, AutoWithLogErrorsRecordsTheGoodQsosAndLogsTheBadOnes)
{
    // One good QSO, then one case per rule. G3ABC logs code 0; "CQ", "DL0TEST" (contains TEST) and
    // "DL?" are special calls; "/MM" is maritime mobile; DL2AAA has no report.
    load({{"DL1ABC", "2024-03-01", "579", 230, "JO31 IOTA EU-005"},
          {"G3ABC", "2024-03-02", "599", 0, ""},
          {"CQ", "2024-03-03", "599", 0, "JO40"},
          {"DL0TEST", "2024-03-04", "599", 230, "JO40"},
          {"DL1XYZ/MM", "2024-03-05", "599", 230, "JO50 IOTA EU-005"},
          {"DL2AAA", "2024-03-06", "", 230, "JO60"},
          {"DL?", "2024-03-07", "599", 230, "JO70"}});
    // chkAutoRobot comes before chkLCRLogAll so the latter is enabled when ticked.
    tick({"chkVHF", "chkDXCC", "chkIOTA", "chkAutoRobot", "chkPrefixError", "chkLCRLogAll"});
    EXPECT_TRUE(robotState().autoRobot);
    EXPECT_TRUE(robotState().logAll);

    robot->startClicked();

    // The code-0 QSO is logged, not recorded; CQ, TEST, "?" and the one
    // without a report are passed over; the maritime-mobile QSO counts for
    // its grid square only.
    EXPECT_EQ(calls.calls, (QStringList{"grid:DL1ABC:JO31", "dxcc:DL1ABC:Fed. Rep. of Germany:230",
                                        "iota:DL1ABC:EU005", "grid:DL1XYZ/MM:JO50"}));
    const QStringList lines = text("ErrorCallLog.txt").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The five lines are rule, header, rule, and then two lines for G3ABC.
    ASSERT_EQ(lines.size(), 5) << text("ErrorCallLog.txt").toStdString();
    EXPECT_EQ(lines[0], QString(183, QLatin1Char('-')));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("G4TST - Robot Check on: ")
                                    + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    + QStringLiteral("  Log Database: ") + logPath + QStringLiteral("  Log: LOG  v ")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], lines[0]);
    // G3ABC's prefix resolves to 223 England against a logged 0, giving "P-223  England <> L-0" on
    // the disparity line.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Log Code 0: \tG3ABC\t\t"))) << lines[3].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("\tL-0")));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Code Disparity: \tG3ABC\t\t"))) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].contains(QStringLiteral("\tP-223  England <> L-0")));
    // LCRlog.txt is written because chkLCRLogAll was ticked along with Auto.
    const QString lcr = text("LCRlog.txt");
    EXPECT_TRUE(lcr.contains(QStringLiteral("ERROR")) && lcr.contains(QStringLiteral("G3ABC"))
                && lcr.contains(QStringLiteral("Log Code 0:")) && lcr.contains(QStringLiteral("Code Disparity:")))
        << lcr.toStdString();

    // A whole walk ends on a new blank QSO, ready again, with both logs offered.
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_TRUE(core->Data1().isNewRecord());
    EXPECT_EQ(robot->command5Caption(), QStringLiteral("START"));
    EXPECT_TRUE(robot->closeEnabled() && robot->moreEnabled() && robot->endEnabled());
    EXPECT_TRUE(robot->logVisible());
    EXPECT_TRUE(robot->errorsVisible());
    // Logging problems changes no QSO.
    EXPECT_EQ(codes(), (QStringList{"230", "0", "0", "230", "230", "230", "230"}));

    // The header block is written once a day.
    robot->startClicked();
    // The second run on the same day appends without a new header, so the rule line still appears
    // exactly twice.
    EXPECT_EQ(text("ErrorCallLog.txt").count(QString(183, QLatin1Char('-'))), 2);
}

TEST_F(LogCheckRobotTest, CorrectionsAreAskedAndWrittenWhenTheWalkMovesOn)
{
    // Expected outcomes per QSO. G3ABC goes from 0 to 223 silently. W1AW 230 against 291 is asked
    // and accepted. DL5XX 223 against 230 is asked and refused. Z60A against 522 is never asked.
    // XZ1A already matches. 7Q7XX is unknown to the resolver.
    load({{"G3ABC", "2024-03-02", "599", 0, ""},
          {"W1AW", "2024-03-02", "599", 230, ""},
          {"DL5XX", "2024-03-02", "599", 223, ""},
          {"Z60A", "2024-03-02", "599", 296, ""},
          {"XZ1A", "2024-03-02", "599", 309, ""},
          {"7Q7XX", "2024-03-02", "599", 440, ""}});
    // Queued answers are consumed in question order: first W1AW, then DL5XX.
    prompter->answer(QMessageBox::Yes);   // W1AW: change to 291
    prompter->answer(QMessageBox::No);    // DL5XX: keep 223
    robot->startClicked();

    // A logged 0 is replaced without a question; 522 never asks; a callsign
    // the resolver does not know is left alone.
    QStringList questions;
    for (const QString& t : shownTexts())
        if (t.startsWith(QStringLiteral("Club Log Indicates this country as ")))
            questions << t;
    ASSERT_EQ(questions.size(), 2) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(questions[0].endsWith(QStringLiteral(" : 291\r\nDo you wish to change to:  ?"))
                || questions[0].contains(QStringLiteral(" : 291\r\nDo you wish to change to: ")))
        << questions[0].toStdString();
    // Traced: 0→223, 230→291, 223 kept, 296 kept, 309 unchanged, 440 unchanged.
    EXPECT_EQ(codes(), (QStringList{"223", "291", "223", "296", "309", "440"}));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
}

TEST_F(LogCheckRobotTest, StopLeavesTheWindowOnTheQsoReached)
{
    load({{"DL1AAA", "2024-03-01", "599", 230, ""},
          {"DL1BBB", "2024-03-02", "599", 230, ""},
          {"DL1CCC", "2024-03-03", "599", 230, ""}});
    tick({"chkDXCC", "chkAutoRobot"});
    int yields = 0;
    // The first yield comes after DL1AAA has been recorded. Clicking START while running acts as
    // STOP, and the caption must revert at once.
    onYield = [&] {
        if (++yields == 1) {
            robot->startClicked();   // STOP
            EXPECT_EQ(robot->command5Caption(), QStringLiteral("START"));
        }
    };
    robot->startClicked();
    EXPECT_EQ(calls.calls, QStringList{"dxcc:DL1AAA:Fed. Rep. of Germany:230"});
    // The window rests on the QSO the walk had moved to, not on a blank record.
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("DL1BBB"));
    EXPECT_FALSE(core->Data1().isNewRecord());
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_TRUE(robot->moreEnabled() && robot->closeEnabled() && robot->endEnabled());

    // START again goes on from the QSO shown; "<" walks back to the first.
    onYield = nullptr;
    calls.calls.clear();
    // Walking backwards starts from the QSO shown, so DL1BBB is recorded before DL1AAA.
    robot->toggleDirection();
    EXPECT_EQ(robot->directionCaption(), QStringLiteral("<"));
    robot->startClicked();
    EXPECT_EQ(calls.calls, (QStringList{"dxcc:DL1BBB:Fed. Rep. of Germany:230", "dxcc:DL1AAA:Fed. Rep. of Germany:230"}));
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
}

TEST_F(LogCheckRobotTest, AnEmptyLogFinishesAtOnce)
{
    load({});
    tick({"chkDXCC", "chkAutoRobot"});
    robot->startClicked();
    EXPECT_TRUE(calls.calls.isEmpty());
    // With nothing to walk, the only message shown is the finish.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("FINISHED UPDATE")});
    EXPECT_EQ(robot->command5Caption(), QStringLiteral("START"));
    EXPECT_TRUE(core->Data1().isNewRecord());
}

TEST_F(LogCheckRobotTest, BoxesFollowTheirRules)
{
    load({});
    // "Log All" only with "Auto"; unticking "Auto" unticks it.
    EXPECT_FALSE(robot->isEnabled(QStringLiteral("chkLCRLogAll")));
    tick({"chkLCRLogAll"});
    EXPECT_FALSE(robot->isChecked(QStringLiteral("chkLCRLogAll")));
    tick({"chkAutoRobot"});
    EXPECT_TRUE(robot->ledVisible());
    // A leftover LCRlog.txt is deleted when "Log All" is ticked, as the next check shows.
    folder.write(QStringLiteral("LCRlog.txt"), "old run\r\n");
    tick({"chkLCRLogAll"});
    EXPECT_TRUE(robot->isChecked(QStringLiteral("chkLCRLogAll")));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("LCRlog.txt"))));
    robot->setChecked(QStringLiteral("chkAutoRobot"), false);
    EXPECT_FALSE(robot->isChecked(QStringLiteral("chkLCRLogAll")));
    EXPECT_FALSE(robot->isEnabled(QStringLiteral("chkLCRLogAll")));
    EXPECT_FALSE(robot->ledVisible());

    // A register whose update the program lacks stays disabled; a register
    // whose menu is disabled is disabled when the panel opens.
    EXPECT_FALSE(robot->isEnabled(QStringLiteral("chkIIA")));
    tick({"chkIIA"});
    EXPECT_FALSE(robot->takesPart(QStringLiteral("chkIIA")));
    // Disabling mnuIslands affects chkIOSA and chkUSI but not chkIOTA, and only once open() runs
    // again.
    frame.setMenuEnabled(QStringLiteral("mnuIslands"), false);
    robot->open();
    EXPECT_FALSE(robot->isEnabled(QStringLiteral("chkIOSA")));
    EXPECT_FALSE(robot->isEnabled(QStringLiteral("chkUSI")));
    EXPECT_TRUE(robot->isEnabled(QStringLiteral("chkIOTA")));
    frame.setMenuEnabled(QStringLiteral("mnuIslands"), true);
    robot->open();
    EXPECT_TRUE(robot->isEnabled(QStringLiteral("chkIOSA")));

    // The frames, one at a time; CLOSE hides both.
    EXPECT_TRUE(robotState().page1Visible);
    robot->more();
    EXPECT_TRUE(robotState().page2Visible && !robotState().page1Visible);
    robot->back();
    EXPECT_TRUE(robotState().page1Visible && !robotState().page2Visible);
    robot->close();
    EXPECT_FALSE(robotState().page1Visible || robotState().page2Visible);
    // close() also points help at the robot's overview page.
    EXPECT_EQ(logContext().HelpPage, QStringLiteral("hlp_tools_lcr_overview.aspx"));

    // "Errors" and "Log" tell when there is nothing to open.
    prompter->clear();
    // The prompter was cleared, so exactly these two messages are expected. Note that the Log
    // message names the file in lower case.
    robot->errorsClicked();
    robot->logClicked();
    EXPECT_EQ(shownTexts(), (QStringList{ProgramFolder::root() + "/ErrorCallLog.txt file not Found (no errors reported)",
                                         "File " + ProgramFolder::root() + "/lcrlog.txt Not Found"}));
}

TEST_F(LogCheckRobotTest, FlagQslForAnyNewIsWrittenWithTheQso)
{
    load({{"DL1ABC", "2024-03-01", "599", 230, ""}});
    tick({"chkDXCC", "chkAutoRobot"});
    // chkAutoAddOutgoingQSL lives on the second page, so the test goes there with more() and
    // returns with back() before starting.
    robot->more();
    tick({"chkAutoAddOutgoingQSL"});
    robot->back();
    robot->startClicked();
    EXPECT_EQ(readRows(logPath, QStringLiteral("SELECT QSLOut FROM LOG")), QList<QStringList>{{"B"}});
}

// A one-answer HTTP server on the loopback standing for the Club Log service.
class LoopbackClubLog : public QObject {
public:
    explicit LoopbackClubLog(QByteArray status) : status_(std::move(status))
    {
        // Port 0 lets the system pick a free loopback port; settingText reads it back.
        server.listen(QHostAddress::LocalHost, 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // request_ is shared by every connection and cleared after each answer. A
                    // request counts once its headers end with a blank line, and any body is
                    // ignored.
                    request_ += s->readAll();
                    if (!request_.contains("\r\n\r\n"))
                        return;
                    request_.clear();
                    ++requests;
                    // Content-Length 3 matches the body "291", the entity number every answer
                    // carries.
                    s->write("HTTP/1.1 " + status_ + "\r\nContent-Length: 3\r\nConnection: close\r\n\r\n291");
                    s->disconnectFromHost();
                });
                // Each socket deletes itself once the client has gone.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString settingText() const { return QStringLiteral("http:\\\\127.0.0.1:%1\\dxcc").arg(server.serverPort()); }
    QTcpServer server;
    int requests = 0;

private:
    QByteArray status_;
    QByteArray request_;
};

TEST_F(LogCheckRobotTest, SearchPageWalkAsksClubLogAndPassesOverAFailedQuery)
{
    // An in-memory secret store holds the Club Log API key for this test.
    SecretStore::install(std::make_shared<MemorySecretStore>());
    setClubLogApiKey(QStringLiteral("key"));
    load({{"DL1AAA", "2024-03-01", "599", 230, ""},
          {"W1AW", "2024-03-02", "599", 230, ""},
          {"DL1CCC", "2024-03-03", "599", 230, ""}});
    tick({"chkDXCC", "chkAutoRobot"});

    // Nothing on the search page: said at once, the button ready again.
    robot->more();
    robot->searchPageClicked();
    // With no QSO numbers, the message appears at once and the button caption is back to its idle
    // text.
    EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("The search page holds no QSO to check.")});
    EXPECT_EQ(robot->command28Caption(), LogCheckRobot::kSearchPageCaption);

    // A service that fails (500) raises no question and changes nothing.
    {
        // The failing server lives only in this block, so the later answering server is the only
        // one left listening.
        LoopbackClubLog failing("500 Internal Server Error");
        SetINIValue(failing.settingText(), QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER"));
        // Walked in the given order, so DL1CCC (QSO 3) is recorded before W1AW (QSO 2).
        searchPage = {3, 2};
        prompter->clear();
        robot->searchPageClicked();
        // One request per QSO. The failed answers bring no correction, so both QSOs are recorded
        // with their logged 230.
        EXPECT_EQ(failing.requests, 2);
        EXPECT_EQ(calls.calls, (QStringList{"dxcc:DL1CCC:Fed. Rep. of Germany:230", "dxcc:W1AW:Fed. Rep. of Germany:230"}));
        EXPECT_EQ(shownTexts(), QStringList{QStringLiteral("FINISHED UPDATE")});
        EXPECT_EQ(codes(), (QStringList{"230", "230", "230"}));
    }
    // A service that answers: the walk asks before changing W1AW.
    LoopbackClubLog answering("200 OK");
    SetINIValue(answering.settingText(), QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER"));
    // Only W1AW is walked this time, so the two expected messages are its question and the finish.
    searchPage = {2};
    prompter->clear();
    prompter->answer(QMessageBox::Yes);
    robot->searchPageClicked();
    EXPECT_EQ(answering.requests, 1);
    ASSERT_EQ(shownTexts().size(), 2) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts()[0].startsWith(QStringLiteral("Club Log Indicates this country as ")));
    // The answer body 291 replaces W1AW's logged 230 after the Yes.
    EXPECT_EQ(codes(), (QStringList{"230", "291", "230"}));

    // One walk at a time: START waits while the search-page walk runs.
    searchPage = {1, 2, 3};
    // While the search-page walk runs, START is disabled and a click on it changes nothing.
    // Clicking the search-page button again stops that walk.
    onYield = [&] {
        EXPECT_FALSE(robot->startEnabled());
        robot->startClicked();
        EXPECT_EQ(robot->command5Caption(), QStringLiteral("START"));
        robot->searchPageClicked();   // STOP
    };
    robot->searchPageClicked();
    EXPECT_EQ(robot->command28Caption(), LogCheckRobot::kSearchPageCaption);
    EXPECT_TRUE(robot->startEnabled());
}

TEST_F(LogCheckRobotTest, ALockedLogStopsTheWalkAndLosesNothing)
{
    // A short busy timeout makes the blocked write fail quickly. The timeout is set back to 5000
    // at the end of the test.
    Database::setBusyTimeout(200);
    load({{"DL1AAA", "2024-03-01", "599", 230, ""},
          {"G3ABC", "2024-03-02", "599", 0, ""},
          {"DL1CCC", "2024-03-03", "599", 230, ""}});
    tick({"chkDXCC", "chkAutoRobot"});
    // Another program holds the log's write lock from the second QSO on.
    std::shared_ptr<Database> other;
    int yields = 0;
    // The first yield comes after DL1AAA. From then on a second connection holds the write lock
    // with BEGIN IMMEDIATE, so saving G3ABC's correction fails.
    onYield = [&] {
        if (++yields == 1) {
            other = Database::open(logPath);
            other->exec(QStringLiteral("BEGIN IMMEDIATE"));
        }
    };
    robot->startClicked();
    // G3ABC's corrected entity could not be written: the operator is told, the
    // walk stops on it with the correction still in its box.
    bool told = false;
    for (const QString& t : shownTexts())
        told = told || t.startsWith(QStringLiteral("QSO NOT SAVED"));
    EXPECT_TRUE(told) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_EQ(robot->command5Caption(), QStringLiteral("START"));
    EXPECT_EQ(core->Data1().text(QsoField::Callsign), QStringLiteral("G3ABC"));
    // The window keeps the unsaved correction 223 while the log still holds 0.
    EXPECT_EQ(core->Data1().text(QsoField::Code), QStringLiteral("223"));
    // Rolling back and closing the other connection releases the lock before the log is read.
    other->exec(QStringLiteral("ROLLBACK"));
    other.reset();
    EXPECT_EQ(codes(), (QStringList{"230", "0", "230"}));

    // With the lock gone the walk goes on and writes it.
    onYield = nullptr;
    prompter->clear();
    // START resumes from G3ABC, shown in the window, and this time the correction is written.
    robot->startClicked();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("FINISHED UPDATE")));
    EXPECT_EQ(codes(), (QStringList{"230", "223", "230"}));
    Database::setBusyTimeout(5000);
}

} // namespace
} // namespace qv::test
