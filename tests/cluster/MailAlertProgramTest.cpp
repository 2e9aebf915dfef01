// E-mail alerts in the running program: cluster-1's options set by the mouse
// and keys, a watched callsign spotted by the node and mailed to aiosmtpd, the
// TEST button logging in, and no password in the settings file.
#include "ClusterDriving.h"
#include "ScriptedNode.h"
#include "SpotLineFixture.h"

#include "cluster/mail/EmailAlerts.h"
#include "support/ScriptedPeer.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// aiosmtpd keeping a Maildir, with one log-in.
class MailboxPeer {
public:
    // Starts smtppeer.py in Maildir mode, storing mail under the temporary folder, with one user
    // and password. dir_ is declared before peer_, so the folder exists before the peer starts and
    // outlives it.
    MailboxPeer()
    {
        peer_.start({QStringLiteral(QV_TESTS_DIR "/cluster/smtppeer.py"), QStringLiteral("maildir"),
                     dir_.filePath(QStringLiteral("box")), QStringLiteral("alice"), QStringLiteral("pa55word")});
    }
    int port() const { return peer_.port(); }
    // QDir::Time puts the newest first and Reversed turns that round, so messages come oldest
    // first: first() is the earliest mail and last() the latest. Files that cannot be opened are
    // left out.
    QList<QByteArray> messages() const
    {
        QList<QByteArray> out;
        QDir d(dir_.filePath(QStringLiteral("box/new")));
        for (const QFileInfo& f : d.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                out << file.readAll();
        }
        return out;
    }

private:
    QTemporaryDir dir_;
    test::ScriptedPeer peer_;
};

// A click focuses the box, End then Shift+Home selects all of its text, Delete clears it, and Tab
// leaves the box so any handler run on leaving sees the new text. The ASSERTs end only this
// function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
void typeInto(QWidget* window, const QString& name, const QString& text)
{
    auto* box = window->findChild<QLineEdit*>(name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isVisible()) << name.toStdString();
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

} // namespace

TEST(MailAlertProgram, AWatchedCallIsMailedAndTestLogsInWithoutAPasswordInTheIni)
{
    MailboxPeer mailbox;
    ASSERT_GT(mailbox.port(), 0);
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    // The node sends one spot of 3B8CF on 14025.0 at 1234 and then holds the connection open.
    test::ScriptedNode node({"SEND " + test::fixedSpotLine("DL1ABC", "14025.0", "3B8CF", "CQ up 2", "1234", ""),
                             "HOLD"});
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ClusterWindow* one = drive.one;

    // The options by the mouse and keys: watch 3B8CF, mail it to the loopback server.
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ClusterOptionsPanel* panel = one->optionsPanel();
    ASSERT_NO_FATAL_FAILURE(test::clickTab(panel, "Auto Check"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "AutoCheck_4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(panel, "Alerts"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtWatchCallsign_0", "3B8CF"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(panel, "SMTP/POP3 service"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtOutgoingSMTPAddress", "127.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtSMTPPort", QString::number(mailbox.port())));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtFromMailAddress", "g4abc@example.net"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtMailAddress", "op@example.net"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkForwardCallsign"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkEnableMailingAlerts"));
    // The alert is switched on only because the server, from and to boxes were filled first; the
    // last test shows that the box refuses to tick otherwise.
    ASSERT_TRUE(one->options().emailAlert);
    // The server wants a log-in: the user and password typed, the password masked.
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkAuthSMTP"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtUserName", "alice"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtPassword", "pa55word"));
    EXPECT_EQ(one->findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);

    ASSERT_NO_FATAL_FAILURE(drive.connect());
    auto* bad = one->findChild<QLabel*>("lblBad");
    // The wait allows 30 seconds for the one mail to arrive; on a timeout, the status label's text
    // is printed to show why.
    ASSERT_TRUE(test::waitFor([&] { return mailbox.messages().size() == 1; }, 30000)) << bad->text().toStdString();
    // The subject gives the call, the frequency without its decimals (14025.0 becomes 14025), the
    // spot's time, and the alert number.
    EXPECT_TRUE(mailbox.messages().first().contains("Subject: DX Alert 3B8CF 14025 1234 #1"))
        << mailbox.messages().first().toStdString();
    // 221 is the server's SMTP reply to QUIT, which the status line shows with the message number
    // once sending ends.
    ASSERT_TRUE(test::waitFor([&] { return bad->text() == "[ 221 ]   Message # 1 sent"; }, 10000)) << bad->text().toStdString();
    EXPECT_EQ(one->findChild<QLineEdit*>("txtSubject")->text(), "DX Alert 3B8CF 14025 1234 #1");

    // TEST: the last alert's body with " from " and the own call, as message 2.
    auto* testButton = one->findChild<QPushButton*>("Command3");
    ASSERT_NE(testButton, nullptr);
    QTest::mouseClick(testButton, Qt::LeftButton, {}, testButton->rect().center());
    ASSERT_TRUE(test::waitFor([&] { return bad->text() == "[ 221 ]   Message # 2 sent"; }, 30000)) << bad->text().toStdString();
    ASSERT_EQ(mailbox.messages().size(), 2);
    // The test mail counts on from the alert as message 2, and its body ends with the own call put
    // after " from ".
    EXPECT_TRUE(mailbox.messages().last().trimmed().endsWith("From: G4ABC from G4ABC"))
        << mailbox.messages().last().toStdString();

    drive.close();
    const QByteArray ini = run.folder.read("Quorvane.ini");
    // The user name is kept under POP3Name, but neither the password text nor a POP3Pass key is
    // written to the file.
    EXPECT_TRUE(ini.contains("POP3Name=alice")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("pa55word"));
    EXPECT_FALSE(ini.contains("POP3Pass"));
}

// TEST with a wrong password, then with the right one: the line tells the
// failure, then only the success; a test that went answers the one that did not.
TEST(MailAlertProgram, AGoodTestClearsTheFailedTestBeforeIt)
{
    MailboxPeer mailbox;
    ASSERT_GT(mailbox.port(), 0);
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({"HOLD"});
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ClusterWindow* one = drive.one;

    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ClusterOptionsPanel* panel = one->optionsPanel();
    ASSERT_NO_FATAL_FAILURE(test::clickTab(panel, "SMTP/POP3 service"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtOutgoingSMTPAddress", "127.0.0.1"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtSMTPPort", QString::number(mailbox.port())));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtFromMailAddress", "g4abc@example.net"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtMailAddress", "op@example.net"));
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkAuthSMTP"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtUserName", "alice"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtPassword", "wrong"));

    auto* bad = one->findChild<QLabel*>("lblBad");
    auto* testButton = one->findChild<QPushButton*>("Command3");
    ASSERT_NE(testButton, nullptr);
    QTest::mouseClick(testButton, Qt::LeftButton, {}, testButton->rect().center());
    // With the wrong password, the login fails and nothing is delivered, and the status text names
    // message 1 as a test that was not sent.
    ASSERT_TRUE(test::waitFor([&] { return bad->text().contains("Message # 1 (test) NOT SENT: "); }, 30000))
        << bad->text().toStdString();
    EXPECT_TRUE(mailbox.messages().isEmpty());

    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtPassword", "pa55word"));
    QTest::mouseClick(testButton, Qt::LeftButton, {}, testButton->rect().center());
    ASSERT_TRUE(test::waitFor([&] { return bad->text().startsWith("[ 221 ]"); }, 30000)) << bad->text().toStdString();
    // The exact text shows that the failure message was replaced, not added to, and that the
    // failed test did not use up number 1.
    EXPECT_EQ(bad->text(), "[ 221 ]   Message # 1 sent");
    EXPECT_EQ(mailbox.messages().size(), 1);
    drive.close();
}

// Ticking the service with boxes left empty names every empty box in one
// message, leaves the service off, and asks again only for what is still empty.
TEST(MailAlertProgram, EnablingWithEmptyBoxesNamesThemAllInOneMessage)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedNode node({"HOLD"});
    ASSERT_GT(node.port(), 0);
    test::ClusterDrive drive(run, node);
    ASSERT_NO_FATAL_FAILURE(drive.openClusterOne());
    ClusterWindow* one = drive.one;
    ASSERT_NO_FATAL_FAILURE(test::clickTool(one, "Toolbar1_Button4"));
    ASSERT_NO_FATAL_FAILURE(test::clickTab(one->optionsPanel(), "SMTP/POP3 service"));
    auto* enable = one->findChild<QCheckBox*>("chkEnableMailingAlerts");
    ASSERT_NE(enable, nullptr);

    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkEnableMailingAlerts"));
    // A single message names all three empty boxes, joined by CR LF, in the order server, To,
    // From.
    ASSERT_EQ(run.prompter->shown().size(), 1u);
    EXPECT_EQ(run.prompter->shown().front().text,
              "No SMTP Address entered\r\nNo 'To Email' address entered\r\nNo 'From Email' address entered");
    // After the refusal, the box is left unticked and the option stays off.
    EXPECT_FALSE(enable->isChecked());
    EXPECT_FALSE(one->options().emailAlert);

    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtOutgoingSMTPAddress", "127.0.0.1"));
    run.prompter->clear();
    run.prompter->answer(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkEnableMailingAlerts"));
    ASSERT_EQ(run.prompter->shown().size(), 1u);
    // Once the server box is filled, only the two boxes still empty are named.
    EXPECT_EQ(run.prompter->shown().front().text, "No 'To Email' address entered\r\nNo 'From Email' address entered");
    EXPECT_FALSE(enable->isChecked());

    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtFromMailAddress", "g4abc@example.net"));
    ASSERT_NO_FATAL_FAILURE(typeInto(one, "txtMailAddress", "op@example.net"));
    run.prompter->clear();
    // No answer is queued, because no message is expected once every box is filled.
    ASSERT_NO_FATAL_FAILURE(test::clickBox(one, "chkEnableMailingAlerts"));
    EXPECT_TRUE(run.prompter->shown().empty());
    EXPECT_TRUE(enable->isChecked());
    EXPECT_TRUE(one->options().emailAlert);
    drive.close();
}
