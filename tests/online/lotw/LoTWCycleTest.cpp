// The automated cycle of the LoTW manager in the running program: export,
// TQSL signing and upload (a stand-in answers for TQSL, whose upload would
// reach LoTW itself), the report from the loopback stand-in of LoTW and the
// log update; and each way the cycle stops.
#include "LoTWFixture.h"
#include "ReportText.h"

#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "online/lotw/ui/LoTWManager.h"
#include "platform/SecretStore.h"
#include "platform/db/Database.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/FirstStart.h"
#include "support/program/TypeKeys.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace qv {
namespace {

class LoTWCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.seeded);
        SecretStore::install(std::make_shared<FileSecretStore>());
        ASSERT_TRUE(server.start());
        ASSERT_NO_FATAL_FAILURE(test::firstStartAndClose());
        auto db = Database::open(run.logPath());
        for (int i = 1; i <= 3; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                    "Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, '1200', '1200', 14.074, 'CW', '100', '599', '579', '', '', '', '', '', 291)"),
                     {QStringLiteral("K%1ABC").arg(i), QDate(2026, 11, i).toString(Qt::ISODate)});
        db.reset();
        frame = test::startProgram();
        // Shown, the frame becomes the active window as a new window does.
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        // TQSL's stand-in answers as the file "answer" of its folder says.
        tqsl = test::writeStandIn(home.path(QStringLiteral("bin")), QStringLiteral("tqsl"),
                                  QStringLiteral(". \"$(dirname \"$0\")/answer\""));
    }
    void TearDown() override
    {
        if (frame)
            test::closeFrame(*frame);
        frame.reset();
        SecretStore::install(nullptr);
    }
    void answer(const QByteArray& shell)
    {
        QFile f(home.path(QStringLiteral("bin/answer")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(shell + "\n");
    }
    LoTWManager* open()
    {
        [&] { ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuLoTWManager")); }();
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<LoTWManager*>(sub->widget()); w && w->isVisible())
                return w;
        return nullptr;
    }
    // Ctrl+F4 on the window, as the operator closes it; its title bar's close
    // button when the keys went elsewhere.
    void close(LoTWManager* w)
    {
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        frame->mdiArea()->setActiveSubWindow(sub);
        QTest::keyClick(sub, Qt::Key_F4, Qt::ControlModifier);
        if (sub->isVisible())
            sub->close();
        QTest::qWait(50);
    }
    void button(LoTWManager* w, int n)
    {
        auto* bar = w->findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QWidget* b = bar->widgetForAction(w->findChild<QAction*>(QStringLiteral("Toolbar1_Button%1").arg(n)));
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
    template <typename T>
    T* child(LoTWManager* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // The operator's first visit: accounts and addresses, then the first QSO
    // exported by hand, so the next visit starts from the second.
    void firstVisit()
    {
        LoTWManager* w = open();
        ASSERT_NE(w, nullptr);
        button(w, 12);
        test::typeOver(child<QLineEdit>(w, "txtUserName"), QStringLiteral("g4abc"));
        test::typeOver(child<QLineEdit>(w, "txtPassword"), QStringLiteral("secret pw"));
        test::typeOver(child<QLineEdit>(w, "TQSLFileLocation"), tqsl);
        test::typeOver(child<QLineEdit>(w, "txtDownloadURL"),
                       server.base() + QStringLiteral("/lotwuser/lotwreport.adi?login=xxxx&password=zzzz"));
        button(w, 12);
        button(w, 1);
        test::typeOver(child<QLineEdit>(w, "HighNumber"), QStringLiteral("1"));
        ASSERT_EQ(child<QLabel>(w, "QSOHIGHNO")->text(), QStringLiteral("1"));
        QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
        ASSERT_EQ(child<QLineEdit>(w, "txtLastQSONoExported")->text(), QStringLiteral("1"));
        close(w);
    }
    // Automate pressed; the automation log once the cycle has ended.
    QString automate(LoTWManager* w)
    {
        auto* go = child<QPushButton>(w, "cmdLoTWAutomate");
        if (!go || !go->isVisible() || !go->isEnabled())
            return QStringLiteral("<no Automate button>");
        QTest::mouseClick(go, Qt::LeftButton);
        test::waitFor([&] { return !w->automatedMode(); }, 60000);
        return child<QPlainTextEdit>(w, "txtResult")->toPlainText();
    }
    QString exportFile() const
    {
        return run.folder.file(QStringLiteral("Output/LoTW_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                               + QStringLiteral(".adi"));
    }

    test::FirstRun run;
    test::LoTWServer server;
    test::TqslHome home;
    QString tqsl;
    std::unique_ptr<LogMdi> frame;
};

TEST_F(LoTWCycle, RunsExportSigningReportAndUpdateInOrder)
{
    ASSERT_NO_FATAL_FAILURE(firstVisit());
    ASSERT_TRUE(server.setReport(test::lotwReport({{"G4ABC", "K2ABC", "20M", "CW", "20261102", "120000", "Y", "291"}})));
    answer("echo 'Final Status: Success(0)' >&2; exit 0");
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("2"));
    const QString log = automate(w);
    const QString file = exportFile();
    const QStringList inOrder = {QStringLiteral("LoTW automation Started: "),
                                 QStringLiteral("Exporting File: ") + file,
                                 QStringLiteral("Exported 2 Records:\nSUCCESS"),
                                 QStringLiteral("Signing file: ") + file,
                                 QStringLiteral("Station Location: G4ABC"),
                                 QStringLiteral("Task Complete"),
                                 QStringLiteral("TQSL: SUCCESS"),
                                 QStringLiteral("Starting LoTW report download for G4ABC"),
                                 QStringLiteral("DOWNLOAD COMPLETE"),
                                 QStringLiteral("Update sequence started"),
                                 QStringLiteral("FINISHED LOG AND DATABASE CHECK ROUTINESAUTOMATION COMPLETED"),
                                 QStringLiteral("Deleted old file: ") + file};
    qsizetype at = 0;
    for (const QString& line : inOrder) {
        const qsizetype found = log.indexOf(line, at);
        EXPECT_GE(found, 0) << line.toStdString() << "\n--- log:\n" << log.toStdString();
        if (found >= 0)
            at = found + line.size();
    }
    QFile args(home.path(QStringLiteral("bin/args.txt")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), "-d\n-q\n-x\n-u\n-a\ncompliant\n-l\nG4ABC\n" + file.toLocal8Bit() + "\n")
        << "no -p without a TQSL password";
    EXPECT_FALSE(QFileInfo::exists(file));
    auto db = Database::open(run.logPath(), Database::Mode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT QSLIn FROM LOG WHERE Callsign = 'K2ABC'")).toString(),
              QStringLiteral("V ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    const QString header = child<QPlainTextEdit>(w, "txtHeader")->toPlainText();
    EXPECT_TRUE(header.contains(QStringLiteral("AUTOMATION COMPLETE"))) << header.toStdString();
    EXPECT_EQ(child<QLineEdit>(w, "txtLastQSONoExported")->text(), QStringLiteral("3"));
}

struct AbortCase {
    const char* name;
    QByteArray tqsl;         // the stand-in's answer
    const char* reportMode;  // the service's answer to the report request
    QStringList logged;      // what the automation log shows, in order
    bool exportKept;         // the export file is still there
    const char* lastExported;   // txtLastQSONoExported afterwards
};

TEST_F(LoTWCycle, EachStopIsLoggedAndLosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(firstVisit());
    ASSERT_TRUE(server.setReport(test::lotwReport({{"G4ABC", "K2ABC", "20M", "CW", "20261102", "120000", "Y", "291"}})));
    const AbortCase cases[] = {
        {"all duplicates", "echo 'Final Status: No QSOs written(8)' >&2; exit 8", "ok",
         {"Automation aborted, manual export/signing required", "TQSL: No QSO processed - duplicates"}, false, "1"},
        {"rejected", "echo 'Final Status: Rejected(2)' >&2; exit 2", "ok",
         {"Automation aborted, manual export/signing required", "TQSL: Rejected by LoTW"}, false, "1"},
        {"offline", "echo 'Final Status: Connection failed(11)' >&2; exit 11", "ok",
         {"Automation aborted, manual export/signing required", "TQSL: No connection or LoTW offline"}, false, "1"},
        {"no status", "exit 0", "ok",
         {"Automation aborted, manual export/signing required", "TQSL: Unexpected error value"}, true, "1"},
        {"crash", "kill -SEGV $$", "ok",
         {"Automation aborted, manual export/signing required", "TQSL: Unexpected error value"}, true, "1"},
        {"wrong password", "echo 'Final Status: Success(0)' >&2; exit 0", "html",
         {"TQSL: SUCCESS", "Download unsuccessful", "Username or Password not set?", "Automation aborted"}, false, "3"},
        {"empty report", "echo 'Final Status: Success(0)' >&2; exit 0", "empty",
         {"TQSL: SUCCESS", "Download report file is empty", "Automation aborted"}, false, "3"},
        {"service error", "echo 'Final Status: Success(0)' >&2; exit 0", "500",
         {"TQSL: SUCCESS", "Unexpected error in download function", "Download aborted"}, false, "3"},
    };
    for (const AbortCase& c : cases) {
        answer(c.tqsl);
        ASSERT_TRUE(server.setMode(QStringLiteral("report"), QString::fromLatin1(c.reportMode)));
        LoTWManager* w = open();
        ASSERT_NE(w, nullptr) << c.name;
        // Every case sends QSOs 2 and 3, as the operator chooses them.
        test::typeOver(child<QLineEdit>(w, "LowNumber"), QStringLiteral("2"));
        const QString log = automate(w);
        qsizetype at = 0;
        for (const QString& line : c.logged) {
            const qsizetype found = log.indexOf(line, at);
            EXPECT_GE(found, 0) << c.name << ": " << line.toStdString() << "\n--- log:\n" << log.toStdString();
            if (found >= 0)
                at = found + line.size();
        }
        EXPECT_FALSE(log.contains(QLatin1String("AUTOMATION COMPLETED"))) << c.name;
        EXPECT_EQ(QFileInfo::exists(exportFile()), c.exportKept) << c.name;
        EXPECT_EQ(child<QLineEdit>(w, "txtLastQSONoExported")->text(), QString::fromLatin1(c.lastExported)) << c.name;
        QFile::remove(exportFile());
        close(w);
    }

    // A range with nothing in it stops at once.
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    test::typeOver(child<QLineEdit>(w, "LowNumber"), QStringLiteral("9"));
    const QString log = automate(w);
    EXPECT_TRUE(log.contains(QStringLiteral("NO QSO RECORDS TO EXPORT OR SIGN\nAUTOMATION ABORTED"))) << log.toStdString();
    EXPECT_TRUE(child<QPushButton>(w, "cmdClose1")->isVisible());
    // The export panel stands beside the automation's report with the room its rows need.
    auto* exportPanel = child<QGroupBox>(w, "frameExport");
    ASSERT_NE(exportPanel, nullptr);
    EXPECT_TRUE(exportPanel->isVisible());
    EXPECT_GE(exportPanel->height(), exportPanel->minimumSizeHint().height());
    EXPECT_GE(child<QLineEdit>(w, "ToFile")->width(), child<QLineEdit>(w, "ToFile")->minimumSizeHint().width());

    // CLOSE in the automation panel closes the window, frame and all; the
    // menu then opens one manager, and chosen again brings that one forward.
    QTest::mouseClick(child<QPushButton>(w, "cmdClose1"), Qt::LeftButton);
    const auto managers = [&] {
        int n = 0;
        for (QMdiSubWindow* sub : frame->mdiArea()->subWindowList())
            if (!sub->widget() || qobject_cast<LoTWManager*>(sub->widget()))
                ++n;
        return n;
    };
    EXPECT_TRUE(test::waitFor([&] { return managers() == 0; }, 5000)) << "CLOSE left " << managers() << " window(s)";
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(managers(), 1);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(managers(), 1);
}

// QSO errors halt the cycle before signing: the good QSOs of the range were
// never sent, so the start point goes back and the next export, the same day
// and into the same file name, carries them.
TEST_F(LoTWCycle, TheWindowClosedWhileTqslSignsKeepsTheStartPointBeforeTheUnsignedQsos)
{
    ASSERT_NO_FATAL_FAILURE(firstVisit());
    // TQSL is still at work when the operator closes the window.
    answer("sleep 30; echo 'Final Status: Success(0)' >&2; exit 0");
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("2"));
    auto* go = child<QPushButton>(w, "cmdLoTWAutomate");
    ASSERT_TRUE(go && go->isVisible() && go->isEnabled());
    QTest::mouseClick(go, Qt::LeftButton);
    auto* result = child<QPlainTextEdit>(w, "txtResult");
    ASSERT_TRUE(test::waitFor([&] { return QFileInfo::exists(home.path(QStringLiteral("bin/args.txt"))); }, 10000))
        << result->toPlainText().toStdString();
    EXPECT_TRUE(w->automatedMode()) << "the cycle waits for TQSL";
    close(w);

    // The next visit offers the same QSOs again: none of them was signed.
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("2"));
    close(w);
}

TEST_F(LoTWCycle, AHaltedCycleSetsTheStartPointBackForItsGoodQsos)
{
    ASSERT_NO_FATAL_FAILURE(firstVisit());
    {
        auto db = Database::open(run.logPath());
        for (int i = 4; i <= 8; ++i)
            db->exec(QStringLiteral("INSERT INTO LOG (Callsign, \"Date\", STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, "
                                    "Remarks, User, QSLIn, QSLOut, Prop, Code) "
                                    "VALUES (?, ?, '1200', '1200', 14.074, ?, '100', '599', '579', '', '', '', '', '', 291)"),
                     {QStringLiteral("K%1ABC").arg(i), QDate(2026, 11, i).toString(Qt::ISODate),
                      i == 5 ? QStringLiteral("NOSUCHMODE") : QStringLiteral("CW")});
    }
    answer("echo 'Final Status: Success(0)' >&2; exit 0");
    LoTWManager* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("2"));
    const QString log = automate(w);
    EXPECT_TRUE(log.contains(QStringLiteral("Automation halted: QSO errors"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Export start point set back to QSO 2"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("Signing file"))) << log.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.path(QStringLiteral("bin/args.txt")))) << "TQSL was never run";
    EXPECT_EQ(child<QLineEdit>(w, "txtLastQSONoExported")->text(), QStringLiteral("1"));
    close(w);

    // The next visit starts at the first QSO of the halted range again; its
    // export of the same day holds the six good QSOs.
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(child<QLineEdit>(w, "LowNumber")->text(), QStringLiteral("2"));
    run.prompter->answer(QMessageBox::No);   // the error log is not viewed now
    QTest::mouseClick(child<QPushButton>(w, "Command2"), Qt::LeftButton);
    test::waitFor([&] { return child<QLabel>(w, "DoneLabel")->isVisible(); }, 10000);
    QFile file(exportFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray adif = file.readAll();
    for (const char* call : {"K2ABC", "K3ABC", "K4ABC", "K6ABC", "K7ABC", "K8ABC"})
        EXPECT_TRUE(adif.contains(QByteArray("<CALL:5>").append(call))) << call;
    EXPECT_FALSE(adif.contains("K5ABC"));
    EXPECT_EQ(adif.count("<EOR>"), 6);
    close(w);
}

} // namespace
} // namespace qv
