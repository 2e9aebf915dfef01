// The remote log database on a real PostgreSQL server on 127.0.0.1: the address
// form, the User mark of a copy, the server's refusals, a server that goes
// away, and the whole road from the options dialog to a copied QSO.
#include "../../app/ProgramFixture.h"
#include "../../online/OnlineDriver.h"
#include "PgServer.h"
#include "support/TempProgramFolder.h"

#include "entry/EntryServices.h"
#include "logdb/LogDatabase.h"
#include "mainwindow/remote/RemoteCopy.h"
#include "mainwindow/remote/RemoteLogDatabase.h"
#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>

using namespace qv;

namespace {

QsoValues qso(const char* call, const char* remarks = "")
{
    QsoValues q;
    q.Callsign = QString::fromLatin1(call);
    q.Date = QStringLiteral("14/12/2026");
    q.STime = QStringLiteral("0930");
    q.Band = QStringLiteral("14.025");
    q.Mode = QStringLiteral("CW");
    q.ReportOut = QStringLiteral("599");
    q.ReportIn = QStringLiteral("579");
    q.Remarks = QString::fromUtf8(remarks);
    q.Code = QStringLiteral("230");
    return q;
}

#define NEED_SERVER(server)                                                                                    \
    if (!test::PgServer::available())                                                                          \
        GTEST_SKIP() << "needs postgresql-15 and libqt6sql6-psql (scripts/setup.sh)";                          \
    test::PgServer server;                                                                                     \
    {                                                                                                          \
        QString why;                                                                                           \
        ASSERT_TRUE(server.start(&why)) << why.toStdString();                                                  \
        ASSERT_TRUE(server.createLog(QStringLiteral("LOG"), &why)) << why.toStdString();                       \
    }

// Another program holding the remote log locked in an open transaction.
class TableLock {
public:
    explicit TableLock(const test::PgServer& server)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(server.port());
        db.setDatabaseName(QLatin1String(test::PgServer::Database));
        db.setUserName(QLatin1String(test::PgServer::User));
        db.setPassword(QLatin1String(test::PgServer::Password));
        if (db.open()) {
            QSqlQuery q(db);
            held_ = q.exec(QStringLiteral("BEGIN")) && q.exec(QStringLiteral("LOCK TABLE \"LOG\" IN ACCESS EXCLUSIVE MODE"));
        }
    }
    ~TableLock()
    {
        release();
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    bool held() const { return held_; }
    void release()
    {
        if (!held_)
            return;
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.exec(QStringLiteral("ROLLBACK"));
        held_ = false;
    }

private:
    QString name_ = QStringLiteral("remote-table-lock");
    bool held_ = false;
};

} // namespace

TEST(RemoteAddress, Forms)
{
    const struct {
        const char* text;
        bool ok;
        int port;
    } cases[] = {
        {"log@127.0.0.1:5433/station", true, 5433},
        {"log@shack-pc/station", true, 5432},
        {"log@host:70000/station", false, 0},
        {"log@host:5432//station", false, 0},
        {"\\\\shack\\logs\\G4ABC.LOG", false, 0},
        {"LOG\"; DROP@host/db", false, 0},
        {"log@host/db name", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        RemoteAddress a;
        QString why;
        EXPECT_EQ(RemoteAddress::parse(QString::fromLatin1(c.text), &a, &why), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(a.port, c.port) << c.text;
        else
            EXPECT_FALSE(why.isEmpty()) << c.text;
    }
    EXPECT_EQ(GetIPFromHostName(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    // Names from the hosts file only: no look-up leaves this computer.
    EXPECT_EQ(GetIPFromHostName(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(GetIPFromHostName(QString()), QString());
}

TEST(RemoteAddress, TheHostOfAnAddressOrANetworkPath)
{
    test::TempProgramFolder folder;
    const struct {
        const char* text;
        const char* host;
        bool logged;   // an error line "OptionsForm;GetHost"
    } cases[] = {
        {"log@shack-pc:5433/station", "shack-pc", false},
        {"log@127.0.0.1/station", "127.0.0.1", false},
        {"  log@Shack-PC.local:5432/g4abc  ", "Shack-PC.local", false},
        {"\\\\SHACK\\logs\\G4ABC.LOG", "SHACK", false},
        {"\\\\SHACK\\", "SHACK", false},
        // A network path without "\" after the computer name.
        {"\\\\SHACK", "", true},
        {"\\\\\\logs\\G4ABC.LOG", "", true},
        // An address without its database, or with a broken port, names no host to ask.
        {"log@shack-pc", "", true},
        {"log@shack-pc:5432//station", "", true},
        {"log@shack-pc:99999/station", "", true},
        {"log@/station", "", true},
        {"LOG\"; DROP@host/db", "", true},
        // Paths on this computer: no host, nothing wrong.
        {"/home/g4abc/Logs/G4ABC.LOG", "", false},
        {"C:\\Logs\\G4ABC.LOG", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QFile::remove(folder.file(QStringLiteral("Errorlog.txt")));
        EXPECT_EQ(GetHost(QString::fromLatin1(c.text)), QString::fromLatin1(c.host));
        EXPECT_EQ(folder.read(QStringLiteral("Errorlog.txt")).contains("OptionsForm;GetHost"), c.logged);
    }
}

TEST(RemoteCopy, TheUserMarkOfACopy)
{
    const struct {
        const char* user;
        bool useId;
        const char* station;
        const char* expected;
    } cases[] = {
        {"", true, "", "@G4ABC"},
        {"", true, "G4ABC/P", "@G4ABC/P"},
        {"John", true, "", "John"},
        {"", false, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remoteUserField(QString::fromLatin1(c.user), c.useId, QString::fromLatin1(c.station), QStringLiteral("G4ABC")),
                  QString::fromLatin1(c.expected));
}

TEST(RemoteLogDatabase, OnARealServer)
{
    NEED_SERVER(server);
    RemoteAddress address;
    QString why;
    ASSERT_TRUE(RemoteAddress::parse(server.address(), &address, &why));
    RemoteLogDatabase db;
    EXPECT_FALSE(db.open(address, QStringLiteral("wrong"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << why.toStdString();
    ASSERT_TRUE(db.open(address, QLatin1String(test::PgServer::Password), &why)) << why.toStdString();
    EXPECT_EQ(db.tableNames(), QStringList{QStringLiteral("LOG")});
    EXPECT_EQ(db.findTable(QStringLiteral("log")), QStringLiteral("LOG"));

    ASSERT_TRUE(db.insertQso(QStringLiteral("log"), qso("DL1ABC", "caf\u00e9 'x'"), QStringLiteral("@G4ABC"), &why))
        << why.toStdString();
    auto rows = server.rows(QStringLiteral("SELECT callsign, band, \"user\", remarks, code, qsono FROM \"LOG\""));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("14.025"), QStringLiteral("@G4ABC"),
                                    QStringLiteral("caf\u00e9 'x'"), QStringLiteral("230"), QStringLiteral("1")}));

    // Refused, each with its reason; nothing else is touched.
    EXPECT_FALSE(db.insertQso(QStringLiteral("LOG"), qso("DL2XYZ", QByteArray(65, 'r').constData()), QString(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("too long"), Qt::CaseInsensitive)) << why.toStdString();
    EXPECT_FALSE(db.insertQso(QStringLiteral("LOG\"; DROP TABLE \"LOG"), qso("DL3XYZ"), QString(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("has no log"))) << why.toStdString();
    EXPECT_EQ(server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0], QStringLiteral("1"));

    // The server goes away: the copy fails; back again, the next one reconnects.
    QString again;
    ASSERT_TRUE(db.open(address, QLatin1String(test::PgServer::Password), &again));
    server.stop();
    EXPECT_FALSE(db.insertQso(QStringLiteral("LOG"), qso("DL4XYZ"), QString(), &why));
    EXPECT_FALSE(why.isEmpty());
    ASSERT_TRUE(server.startServer(&why)) << why.toStdString();
    ASSERT_TRUE(db.open(address, QLatin1String(test::PgServer::Password), &why)) << why.toStdString();
    EXPECT_TRUE(db.insertQso(QStringLiteral("LOG"), qso("DL5XYZ"), QString(), &why)) << why.toStdString();
    EXPECT_EQ(server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0], QStringLiteral("2"));

    // The table goes while its insert is prepared: refused with the reason;
    // made again, the next copy lands in it.
    ASSERT_TRUE(server.exec(QLatin1String(test::PgServer::Database), QStringLiteral("DROP TABLE \"LOG\""), &why))
        << why.toStdString();
    EXPECT_FALSE(db.insertQso(QStringLiteral("LOG"), qso("DL6XYZ"), QString(), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(db.insertQso(QStringLiteral("LOG"), qso("DL6XYZ"), QString(), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("has no log"))) << why.toStdString();
    ASSERT_TRUE(server.createLog(QStringLiteral("LOG"), &why)) << why.toStdString();
    EXPECT_TRUE(db.insertQso(QStringLiteral("LOG"), qso("DL7XYZ"), QString(), &why)) << why.toStdString();
    EXPECT_EQ(server.rows(QStringLiteral("SELECT callsign FROM \"LOG\"")), (QList<QStringList>{{QStringLiteral("DL7XYZ")}}));
}

namespace {

class RemoteLogging : public test::ProgramTest {
protected:
    void TearDown() override
    {
        // A copy still on its way ends before the next test's program starts.
        EXPECT_TRUE(RemoteCopy::shared().finishCopies(30000));
        RemoteCopy::shared().database().close();
        test::ProgramTest::TearDown();
    }

    // Options, "Remote Database": the controls handed to work, then OK.
    void onRemoteTab(const std::function<void(QDialog*)>& work)
    {
        bool done = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            ASSERT_NO_FATAL_FAILURE(test::showTabOf(dlg->findChild<QPushButton*>(QStringLiteral("Command26"))));
            work(dlg);
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
            done = true;
        });
        ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref"));
        ASSERT_TRUE(done);
    }

    static void tick(QCheckBox* box)
    {
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    // Set Connection to the server, its first log chosen, copying on.
    void connectTo(test::PgServer& server, bool sync)
    {
        prompter_->answerInput(server.address());
        prompter_->answerInput(QLatin1String(test::PgServer::Password));
        ASSERT_NO_FATAL_FAILURE(onRemoteTab([&](QDialog* dlg) {
            QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command26")), Qt::LeftButton);
            ASSERT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("txtRemoteLog"))->currentText(), QStringLiteral("LOG"));
            ASSERT_NO_FATAL_FAILURE(tick(dlg->findChild<QCheckBox*>(QStringLiteral("chkRemoteDatabase"))));
            if (sync) {
                ASSERT_NO_FATAL_FAILURE(tick(dlg->findChild<QCheckBox*>(QStringLiteral("chkSyncRemoteLog"))));
            }
        }));
    }

    // The entry window's log list set to a log by mouse, then LOAD.
    void loadLog(const QString& log)
    {
        auto* logs = child<QComboBox>("tablename");
        ASSERT_NE(logs, nullptr);
        ASSERT_NO_FATAL_FAILURE(pickFromList(logs, log));
        auto* load = child<QPushButton>("Command1");
        ASSERT_NE(load, nullptr);
        QTest::mouseClick(load, Qt::LeftButton);
    }

    bool wasShown(const QString& start) const
    {
        for (const QString& t : shownTexts())
            if (t.startsWith(start))
                return true;
        return false;
    }
};

} // namespace

TEST_F(RemoteLogging, ATypedQsoLandsLocallyAndOnTheServerAndCancelEndsCopying)
{
    NEED_SERVER(server);
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    prompter_->answerInput(server.address());
    prompter_->answerInput(QLatin1String(test::PgServer::Password));
    bool done = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* set = dlg->findChild<QPushButton*>(QStringLiteral("Command26"));
        ASSERT_NO_FATAL_FAILURE(test::showTabOf(set));
        QTest::mouseClick(set, Qt::LeftButton);
        EXPECT_EQ(dlg->findChild<QComboBox*>(QStringLiteral("txtRemoteLog"))->currentText(), QStringLiteral("LOG"));
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("txtRemoteHost"))->text(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(dlg->findChild<QLineEdit*>(QStringLiteral("txtRemoteIP"))->text(), QStringLiteral("127.0.0.1"));
        auto* on = dlg->findChild<QCheckBox*>(QStringLiteral("chkRemoteDatabase"));
        QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(6, on->height() / 2));
        EXPECT_TRUE(on->isChecked());
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
        done = true;
    });
    ASSERT_NO_FATAL_FAILURE(chooseMenu("OptionsPref"));
    ASSERT_TRUE(done);
    EXPECT_TRUE(child<QLabel>("txtRemoteLogActive")->isVisible());
    const QByteArray ini = folder_.read(QStringLiteral("Quorvane.ini"));
    EXPECT_TRUE(ini.contains(QByteArray(QByteArray("RemoteDatabase=") + server.address().toLatin1())));
    EXPECT_FALSE(ini.contains(test::PgServer::Password));
    EXPECT_TRUE(ini.contains("RemoteDBHost=127.0.0.1"));
    EXPECT_TRUE(ini.contains("RemoteDBIP=127.0.0.1"));

    test::typeQsoBoxes(form(), QStringLiteral("DL1ABC"));
    test::clickEnd(form());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logRows(QStringLiteral("SELECT Callsign FROM LOG")).size() == 1; }, 5000));
    // The copy goes on its own thread: it lands in a moment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.rows(QStringLiteral("SELECT 1 FROM \"LOG\"")).size() == 1; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>("txtRemoteLogActive")->text() == QLatin1String("Updated Remote Log"); }, 5000));
    auto rows = server.rows(QStringLiteral("SELECT callsign, \"user\", mode FROM \"LOG\""));
    ASSERT_EQ(rows.size(), 1);
    // Typed CW, stored and copied as the G station's mode list spells it.
    EXPECT_EQ(rows[0], (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("@G4ABC"), QStringLiteral("A1A")}));

    // The server stops: the next save asks; Cancel ends copying, the local QSO stays.
    server.stop();
    prompter_->clear();
    prompter_->answer(QMessageBox::Cancel);
    test::typeQsoBoxes(form(), QStringLiteral("DL2XYZ"));
    test::clickEnd(form());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logRows(QStringLiteral("SELECT Callsign FROM LOG")).size() == 2; }, 5000));
    const bool asked = QTest::qWaitFor([&] { return wasShown(QStringLiteral("Unable to Connect to remote Database")); }, 15000);
    EXPECT_TRUE(asked) << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(RemoteCopy::shared().remoteCopyOn());
    EXPECT_FALSE(child<QLabel>("txtRemoteLogActive")->isVisible());
}

TEST_F(RemoteLogging, WithSyncOnLoadingAnotherLogMovesTheCopiesToItsRemoteLog)
{
    NEED_SERVER(server);
    {
        QString why;
        ASSERT_TRUE(server.createLog(QStringLiteral("ZX"), &why)) << why.toStdString();
    }
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_TRUE(CreateLogTable(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("ZX")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, true));
    EXPECT_TRUE(frame_->statusPanel(1).contains(QStringLiteral("   Remote logging to: ") + server.address()))
        << frame_->statusPanel(1).toStdString();

    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(loadLog(QStringLiteral("ZX")));
    EXPECT_TRUE(wasShown(QStringLiteral("Sync'd Remote Log Name to Local Log Name: ZX"))) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(frame_->statusPanel(1).endsWith(QStringLiteral(", log ZX"))) << frame_->statusPanel(1).toStdString();

    test::typeQsoBoxes(form(), QStringLiteral("DL1ABC"));
    test::clickEnd(form());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logRows(QStringLiteral("SELECT Callsign FROM ZX")).size() == 1; }, 5000));
    ASSERT_TRUE(RemoteCopy::shared().finishCopies(10000));
    EXPECT_EQ(server.rows(QStringLiteral("SELECT callsign FROM \"ZX\"")), (QList<QStringList>{{QStringLiteral("DL1ABC")}}));
    EXPECT_EQ(server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0], QStringLiteral("0"));
    EXPECT_EQ(child<QLabel>("txtRemoteLogActive")->text(), QStringLiteral("Updated Remote Log"));
    EXPECT_TRUE(child<QLabel>("txtRemoteLogActive")->isVisible());
}

TEST_F(RemoteLogging, AtLoadAServerThatIsDownIsAskedAboutAndALogWithoutARemoteTwinStopsCopying)
{
    NEED_SERVER(server);
    ASSERT_TRUE(firstStart());
    quit();
    ASSERT_TRUE(CreateLogTable(folder_.file(QStringLiteral("Logs/G4ABC.LOG")), QStringLiteral("ZX")));
    ASSERT_TRUE(start());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, false));

    // The server stops; a LOAD asks, Yes keeps copying on for when it is back.
    server.stop();
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(loadLog(QStringLiteral("LOG")));
    ASSERT_FALSE(shownTexts().isEmpty());
    EXPECT_TRUE(shownTexts().first().startsWith(QStringLiteral("Unable to connect to Remote Log Database")))
        << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().first().contains(QStringLiteral("YES - CONTINUE with Remote Database Logging and FIX problem")));
    EXPECT_TRUE(RemoteCopy::shared().remoteCopyOn());
    EXPECT_TRUE(child<QLabel>("txtRemoteLogActive")->isVisible());

    // Back again: loading a log the server has no twin of, without sync, warns
    // and stops copying; the local QSO is saved all the same.
    QString why;
    ASSERT_TRUE(server.startServer(&why)) << why.toStdString();
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(loadLog(QStringLiteral("ZX")));
    EXPECT_TRUE(wasShown(QStringLiteral("WARNING! Local Log Name: 'ZX' is different from Remote Database Log Name 'LOG'")))
        << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(wasShown(QStringLiteral("LOG: 'ZX' Has no Matching Log in Remote Database")));
    EXPECT_FALSE(RemoteCopy::shared().remoteCopyOn());
    EXPECT_FALSE(child<QLabel>("txtRemoteLogActive")->isVisible());
    EXPECT_FALSE(frame_->statusPanel(1).contains(QStringLiteral("Remote logging")));
    test::typeQsoBoxes(form(), QStringLiteral("DL2XYZ"));
    test::clickEnd(form());
    ASSERT_TRUE(QTest::qWaitFor([&] { return logRows(QStringLiteral("SELECT Callsign FROM ZX")).size() == 1; }, 5000));
    EXPECT_EQ(server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0], QStringLiteral("0"));
}

// The remote log locked by another program: the save lands in the local log
// at once, the window's events keep running while the copy waits for the lock,
// the operator is asked when the lock time-out ends the wait, and Yes copies
// the QSO once the lock is gone. Nothing freezes the program meanwhile.
TEST_F(RemoteLogging, ALockedRemoteLogNeverHoldsUpTheSaveOrTheWindows)
{
    NEED_SERVER(server);
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, false));

    // Another program holds the remote log locked in an open transaction.
    TableLock locked(server);
    ASSERT_TRUE(locked.held());
    auto releaseLock = [&] { locked.release(); };

    // A heartbeat on the window thread: its longest gap is how long the program froze.
    QElapsedTimer beat;
    qint64 longestGap = 0;
    QTimer heart;
    heart.setInterval(10);
    QObject::connect(&heart, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, beat.restart());
        // The operator frees the remote log once told about it.
        if (wasShown(QStringLiteral("The remote Database did not take this QSO in time")))
            releaseLock();
    });

    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);   // try again
    test::typeQsoBoxes(form(), QStringLiteral("DL3LCK"));
    QElapsedTimer save;
    save.start();
    test::clickEnd(form());
    const qint64 saveMs = save.elapsed();
    // The local row is there as the save returns, before the remote copy's fate is known.
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL3LCK")}});
    EXPECT_LT(saveMs, RemoteLockTimeoutMs) << "the save waited for the remote log";
    EXPECT_FALSE(wasShown(QStringLiteral("The remote Database did not take this QSO in time")));
    EXPECT_EQ(child<QLabel>("txtRemoteLogActive")->text(), QStringLiteral("Updating Remote Log"));

    beat.start();
    heart.start();
    const bool asked = QTest::qWaitFor([&] { return wasShown(QStringLiteral("The remote Database did not take this QSO in time")); },
                                       RemoteLockTimeoutMs + 10000);
    ASSERT_TRUE(asked) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(shownTexts().filter(QStringLiteral("did not take this QSO in time")).first().contains(QStringLiteral("DL3LCK")));
    // The time-out is one line of the error log, however many lines the
    // server's message has.
    const QList<QByteArray> errorLines = folder_.read(QStringLiteral("Errorlog.txt")).split('\n');
    EXPECT_EQ(std::count_if(errorLines.begin(), errorLines.end(),
                            [](const QByteArray& line) { return line.contains("LOGFORM_saveRemoteQSO"); }),
              1)
        << folder_.read(QStringLiteral("Errorlog.txt")).toStdString();
    for (const QByteArray& line : errorLines) {
        if (!line.isEmpty()) {
            EXPECT_TRUE(line.startsWith(errorLogVersionText().toLatin1())) << line.toStdString();
        }
    }
    // Yes: copied again once the lock is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.rows(QStringLiteral("SELECT callsign FROM \"LOG\"")).size() == 1; }, 15000));
    heart.stop();
    EXPECT_LT(longestGap, 1000) << "the window thread stood still for " << longestGap << " ms";
    EXPECT_EQ(server.rows(QStringLiteral("SELECT callsign FROM \"LOG\"")), (QList<QStringList>{{QStringLiteral("DL3LCK")}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return child<QLabel>("txtRemoteLogActive")->text() == QLatin1String("Updated Remote Log"); }, 5000))
        << child<QLabel>("txtRemoteLogActive")->text().toStdString();
    EXPECT_TRUE(RemoteCopy::shared().remoteCopyOn());
}

// The remote log locked by another program when the operator quits: the QSO
// saved in the log is not yet in the remote log. The quit says so and offers
// to wait; quitting anyway keeps the copy in the program folder, and the next
// start sends it once the remote log can be written: the two logs agree again.
TEST_F(RemoteLogging, ACopyStillWaitingAtQuitIsToldKeptAndSentAtTheNextStart)
{
    NEED_SERVER(server);
    ASSERT_TRUE(firstStart());
    ASSERT_NO_FATAL_FAILURE(activate());
    ASSERT_NO_FATAL_FAILURE(connectTo(server, false));
    TableLock locked(server);
    ASSERT_TRUE(locked.held());

    test::typeQsoBoxes(form(), QStringLiteral("DL3LCK"));
    test::clickEnd(form());
    ASSERT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL3LCK")}});
    ASSERT_TRUE(RemoteCopy::shared().remoteCopyPending());

    // File, Exit: Yes to the quit, then No: wait. The program stays.
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    prompter_->answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(chooseMenu("FileExit"));
    QStringList waiting = shownTexts().filter(QStringLiteral("not yet in the remote log"));
    ASSERT_EQ(waiting.size(), 1) << shownTexts().join(u'|').toStdString();
    EXPECT_TRUE(waiting[0].startsWith(QStringLiteral("1 QSO is not yet in the remote log: DL3LCK "))) << waiting[0].toStdString();
    EXPECT_TRUE(waiting[0].contains(QStringLiteral("YES - QUIT ANYWAY")));
    EXPECT_TRUE(waiting[0].contains(QStringLiteral("NO  - WAIT")));
    ASSERT_TRUE(frame_ && frame_->isVisible());

    // Again, and quit anyway: the copy is kept for the next start.
    prompter_->clear();
    prompter_->answer(QMessageBox::Yes);
    quit();
    EXPECT_EQ(shownTexts().filter(QStringLiteral("1 QSO is not yet in the remote log: DL3LCK ")).size(), 1)
        << shownTexts().join(u'|').toStdString();
    EXPECT_FALSE(RemoteCopy::shared().remoteCopyPending());
    const QString kept = folder_.file(QStringLiteral("RemoteLogWaiting.json"));
    ASSERT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(folder_.read(QStringLiteral("RemoteLogWaiting.json")).contains("DL3LCK"));
    locked.release();
    EXPECT_EQ(server.rows(QStringLiteral("SELECT count(*) FROM \"LOG\""))[0][0], QStringLiteral("0"));

    // The next start sends it, as it was saved, and lets the file go.
    prompter_->clear();
    ASSERT_TRUE(start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.rows(QStringLiteral("SELECT 1 FROM \"LOG\"")).size() == 1; }, 15000))
        << shownTexts().join(u'|').toStdString();
    const auto rows = server.rows(QStringLiteral("SELECT callsign, \"user\", mode FROM \"LOG\""));
    EXPECT_EQ(rows, (QList<QStringList>{{QStringLiteral("DL3LCK"), QStringLiteral("@G4ABC"), QStringLiteral("A1A")}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(kept); }, 5000));
    EXPECT_EQ(logRows(QStringLiteral("SELECT Callsign FROM LOG")), QList<QStringList>{{QStringLiteral("DL3LCK")}});
}
