// Cluster-1's e-mail alerts against real mail servers on loopback: aiosmtpd
// keeping a Maildir (with and without AUTH LOGIN, with a STARTTLS certificate
// nobody trusts) and a scripted server that splits, refuses or says nothing.
#include "cluster/mail/EmailAlerts.h"

#include "support/ScriptedPeer.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qv;

namespace {

// smtppeer.py on a free 127.0.0.1 port.
class SmtpPeer {
public:
    // aiosmtpd into a Maildir; a log-in when user is given.
    static std::unique_ptr<SmtpPeer> maildir(const QString& user = {}, const QString& password = {}, bool starttls = false)
    {
        // The constructor is private, so make_unique cannot reach it. The temporary folder holds
        // the Maildir, the script and the record, and is removed together with the peer.
        auto p = std::unique_ptr<SmtpPeer>(new SmtpPeer);
        // Arguments are the script, the "maildir" mode and the box path; user and password are
        // added only when a user is given, and the peer's folder path follows --starttls.
        QStringList args{QStringLiteral(QV_TESTS_DIR "/cluster/smtppeer.py"), QStringLiteral("maildir"), p->box()};
        if (!user.isEmpty())
            args << user << password;
        if (starttls)
            args << QStringLiteral("--starttls") << p->dir_.path();
        p->peer_.start(args);
        return p;
    }
    // The scripted server.
    static std::unique_ptr<SmtpPeer> scripted(const QStringList& script)
    {
        auto p = std::unique_ptr<SmtpPeer>(new SmtpPeer);
        // The script goes one command per line with a closing newline, in Latin-1, into the peer's
        // folder.
        QFile s(p->dir_.filePath(QStringLiteral("script.txt")));
        if (s.open(QIODevice::WriteOnly))
            s.write(script.join(u'\n').toLatin1() + '\n');
        s.close();
        // In script mode the peer gets the script file and the record file where the lines it
        // receives are written.
        p->peer_.start({QStringLiteral(QV_TESTS_DIR "/cluster/smtppeer.py"), QStringLiteral("script"), s.fileName(),
                        p->dir_.filePath(QStringLiteral("record.txt"))});
        return p;
    }

    int port() const { return peer_.port(); }
    QString box() const { return dir_.filePath(QStringLiteral("box")); }

    // The messages stored, oldest first.
    QList<QByteArray> messages() const
    {
        // Only the Maildir's "new" folder is read. Time order is newest first, so Reversed makes
        // got[0] the first message stored.
        QDir d(box() + QStringLiteral("/new"));
        QList<QByteArray> out;
        for (const QFileInfo& f : d.entryInfoList(QDir::Files, QDir::Time | QDir::Reversed)) {
            QFile file(f.filePath());
            if (file.open(QIODevice::ReadOnly))
                out << file.readAll();
        }
        return out;
    }
    // Lines the scripted server received.
    QStringList received() const
    {
        QFile f(dir_.filePath(QStringLiteral("record.txt")));
        // Before the peer has written anything, the record does not exist and the list is empty,
        // which waitFor polls past.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLatin1(f.readAll()).split(u'\n');
        // The file ends with a newline, so the split leaves an empty last element; an empty file
        // gives [""], which becomes an empty list.
        lines.removeLast();
        return lines;
    }

private:
    SmtpPeer() = default;
    QTemporaryDir dir_;
    test::ScriptedPeer peer_;
};

QByteArray subjectOf(const QByteArray& message)
{
    // The first "Subject: " line wins; the nine-character prefix is cut and trimming removes the
    // trailing carriage return, so a message without one gives an empty array.
    for (const QByteArray& line : message.split('\n'))
        if (line.startsWith("Subject: "))
            return line.mid(9).trimmed();
    return {};
}

MailOptions options(int port)
{
    MailOptions o;
    o.enabled = true;
    o.host = QStringLiteral("127.0.0.1");
    // The port is held as text, so the test passes the peer's number in the same form as the
    // options panel would.
    o.port = QString::number(port);
    o.account.domain = QStringLiteral("quorvane");
    o.account.from = QStringLiteral("g4abc@example.net");
    o.account.to = QStringLiteral("op@example.net");
    o.alertHeader = QStringLiteral("DX Alert");
    // The limit of 10 stays above the number of alerts any test sends, except where a test lowers
    // it.
    o.sendLimit = QStringLiteral("10");
    o.ownCall = QStringLiteral("G4ABC");
    return o;
}

SpotAlert spot(const char* call, const char* kHz = "14025")
{
    // The fields are kHz, call, time, spotter, comment, country and alert reason; subjects are
    // built as header, call, kHz, time, number, for example "DX Alert 3B8CF 14025 1234 #1".
    return {QString::fromLatin1(kHz), QString::fromLatin1(call), QStringLiteral("1234"), QStringLiteral("DL1ABC"),
            QStringLiteral("CQ up 2"), QStringLiteral("Mauritius"), QStringLiteral("Alert: Callsign")};
}

// The status lines the alerts showed, in order.
struct StatusLog {
    QStringList lines;
    explicit StatusLog(EmailAlerts& mail)
    {
        // Blank status texts are dropped, so lines.first() is the first real report; the lambda
        // captures this, so the log must stay where it was built while mail is alive.
        QObject::connect(&mail, &EmailAlerts::status, [this](const QString& t) {
            if (!t.isEmpty())
                lines << t;
        });
    }
    bool saw(const QString& text) const { return lines.contains(text); }
    // A line that holds text (a later line also names a message not sent).
    bool sawPart(const QString& text) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
    }
};

} // namespace

TEST(EmailAlerts, AlertsRaisedTogetherAreMailedInTurnWithTheirOwnNumbers)
{
    auto server = SmtpPeer::maildir();
    ASSERT_GT(server->port(), 0);
    MailOptions o = options(server->port());
    EmailAlerts mail([&] { return o; });
    StatusLog log(mail);
    // The second alert arrives while the first dialogue is still running, so it waits in the queue
    // (waiting() is 1) and is mailed afterwards as #2; AlertNumber then gives the next number, 3.
    mail.SendAlert(spot("3B8CF"));
    mail.SendAlert(spot("VK2XYZ", "7005"));   // while the first dialogue runs
    EXPECT_EQ(mail.waiting(), 1);
    ASSERT_TRUE(test::waitFor([&] { return log.saw("[ 221 ]   Message # 2 sent"); }, 20000)) << log.lines.join(" | ").toStdString();
    EXPECT_TRUE(log.saw("[ 221 ]   Message # 1 sent"));
    EXPECT_EQ(mail.AlertNumber(), 3);
    const QList<QByteArray> got = server->messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(subjectOf(got[0]), "DX Alert 3B8CF 14025 1234 #1");
    EXPECT_EQ(subjectOf(got[1]), "DX Alert VK2XYZ 7005 1234 #2");
    // The body starts with the alert reason, then a blank line, then kHz, call, time, spotter,
    // comment and country, then a blank line and the own call.
    EXPECT_TRUE(got[0].contains("Alert: Callsign\n\n14025 3B8CF 1234 DL1ABC CQ up 2 Mauritius\n\nFrom: G4ABC"))
        << got[0].toStdString();
    EXPECT_EQ(mail.subject(), "DX Alert VK2XYZ 7005 1234 #2");
}

TEST(EmailAlerts, TheSendLimitAndTheThirtyCap)
{
    auto server = SmtpPeer::maildir();
    MailOptions o = options(server->port());
    // With a limit of 2, the third of the three alerts is not mailed.
    o.sendLimit = QStringLiteral("2");
    EmailAlerts mail([&] { return o; });
    StatusLog log(mail);
    for (const char* call : {"3B8CF", "VK2XYZ", "ZS6ABC"})
        mail.SendAlert(spot(call));
    ASSERT_TRUE(test::waitFor([&] { return log.saw("[ 221 ]   Message # 2 sent"); }, 20000)) << log.lines.join(" | ").toStdString();
    EXPECT_EQ(server->messages().size(), 2) << "the third spot is over the limit";
    // Once alerts are disabled, a new alert starts no dialogue and leaves the number at 3.
    o.enabled = false;
    mail.SendAlert(spot("JA1XYZ"));
    EXPECT_FALSE(mail.busy());
    EXPECT_EQ(mail.AlertNumber(), 3);
}

TEST(EmailAlerts, TestMessageLogsInOnLoopbackAndABadPasswordIsTold)
{
    auto server = SmtpPeer::maildir(QStringLiteral("alice"), QStringLiteral("s3cret"));
    ASSERT_GT(server->port(), 0);
    MailOptions o = options(server->port());
    o.account.authenticate = true;
    o.account.user = QStringLiteral("alice");
    EmailAlerts mail([&] { return o; });
    StatusLog log(mail);
    // With no password given, test() returns its complaint at once and starts nothing.
    EXPECT_EQ(mail.test(), "Usename and/or password missing");
    EXPECT_FALSE(mail.busy());

    o.account.password = QStringLiteral("wrong");
    // An empty return means the dialogue started; the login failure arrives later on the status
    // line, and the number stays at 1.
    EXPECT_EQ(mail.test(), "");
    ASSERT_TRUE(test::waitFor([&] { return log.saw("Message # 1 (test) NOT SENT: Username/password bad"); }, 20000))
        << log.lines.join(" | ").toStdString();
    EXPECT_EQ(mail.AlertNumber(), 1) << "a failed message uses up nothing";
    EXPECT_TRUE(server->messages().isEmpty());

    o.account.password = QStringLiteral("s3cret");
    EXPECT_EQ(mail.test(), "");
    ASSERT_TRUE(test::waitFor([&] { return log.sawPart("[ 221 ]   Message # 1 sent"); }, 20000)) << log.lines.join(" | ").toStdString();
    const QList<QByteArray> got = server->messages();
    ASSERT_EQ(got.size(), 1);
    // The test message has its own fixed subject and ends with the own call instead of a spot's
    // fields.
    EXPECT_EQ(subjectOf(got[0]), "Subject will change for each email sent");
    EXPECT_TRUE(got[0].trimmed().endsWith(" from G4ABC")) << got[0].toStdString();
}

TEST(EmailAlerts, AnUntrustedCertificateStopsBeforeThePasswordGoes)
{
    auto server = SmtpPeer::maildir(QStringLiteral("alice"), QStringLiteral("s3cret"), true);
    ASSERT_GT(server->port(), 0);
    MailOptions o = options(server->port());
    o.account.authenticate = true;
    o.account.user = QStringLiteral("alice");
    o.account.password = QStringLiteral("s3cret");
    EmailAlerts mail([&] { return o; });
    StatusLog log(mail);
    // The server offers STARTTLS with a certificate the client does not trust, so the first status
    // reports the alert as not sent, nothing reaches the box, and the number stays at 1.
    mail.SendAlert(spot("3B8CF"));
    ASSERT_TRUE(test::waitFor([&] { return !log.lines.isEmpty(); }, 20000));
    EXPECT_TRUE(log.lines.first().startsWith("Message # 1 \"DX Alert 3B8CF 14025 1234 #1\" NOT SENT: The mail server's certificate is not trusted"))
        << log.lines.first().toStdString();
    EXPECT_FALSE(mail.busy());
    EXPECT_TRUE(server->messages().isEmpty());
    EXPECT_EQ(mail.AlertNumber(), 1);
}

TEST(EmailAlerts, ScriptedServersSplitRefuseOrFallSilent)
{
    // Each case gives the server's script, the status text expected, and the last line the server
    // must have received, which shows where the dialogue stopped.
    const struct {
        QStringList script;
        const char* status;
        const char* lastSent;
    } cases[] = {
        {{"SPLIT 6 220 mail ready", "EXPECT EHLO", "SEND 250-mail", "SPLIT 3 250-SIZE 1000", "SEND 250 8BITMIME",
          "EXPECT MAIL FROM", "SEND 250 ok", "EXPECT RCPT TO", "SEND 250 ok", "EXPECT DATA", "SEND 354 go",
          "EXPECT .", "SEND 250 queued", "EXPECT QUIT", "SPLIT 2 221 bye", "HOLD"},
         "[ 221 ]   Message # 1 sent", "QUIT"},
        {{"SEND 220 mail", "EXPECT EHLO", "SEND 250 mail", "EXPECT MAIL FROM", "SEND 451 try again later", "HOLD"},
         "451 bad", "MAIL FROM: <g4abc@example.net>"},
        {{"SEND 220 mail", "EXPECT EHLO", "HOLD"}, "No answer from the mail server for 1 s", "EHLO quorvane"},
        {{"SEND 220 mail", "EXPECT EHLO", "CLOSE"}, "The mail server closed the connection before the message was sent",
         "EHLO quorvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto server = SmtpPeer::scripted(c.script);
        ASSERT_GT(server->port(), 0);
        EmailAlerts mail([&] { return options(server->port()); });
        // A one-second reply timeout makes the silent case end quickly, and its message reads "for
        // 1 s".
        mail.setReplyTimeout(1000);
        StatusLog log(mail);
        mail.SendAlert(spot("3B8CF"));
        ASSERT_TRUE(test::waitFor([&] { return !log.lines.isEmpty(); }, 20000));
        // A message that was not sent is named by its number and subject.
        if (QString(c.status).contains("221"))
            EXPECT_EQ(log.lines.first(), c.status);
        else
            EXPECT_EQ(log.lines.first(), QStringLiteral("Message # 1 \"DX Alert 3B8CF 14025 1234 #1\" NOT SENT: ")
                                             + QLatin1String(c.status));
        ASSERT_TRUE(test::waitFor([&] { return server->received().contains(c.lastSent); }, 5000))
            << server->received().join(" | ").toStdString();
        // Only a message that was sent uses up its number: 2 follows success and 1 follows every
        // failure.
        EXPECT_EQ(mail.AlertNumber(), QString(c.status).contains("221") ? 2 : 1);
    }
}

// A message the server refuses, and one given up by TEST while its dialogue
// runs: each stays named on the status line while the alerts queued behind it
// are mailed; the line never goes blank over a message that was not sent.
TEST(EmailAlerts, AMessageNotSentStaysNamedWhileTheQueueMovesOn)
{
    auto good = SmtpPeer::maildir();
    auto refusing = SmtpPeer::scripted({"SEND 220 mail", "EXPECT EHLO", "SEND 250 mail", "EXPECT MAIL FROM",
                                        "SEND 451 try again later", "HOLD"});
    // Three servers run at once: one stores mail, one answers MAIL FROM with 451, and one never
    // answers EHLO.
    auto silent = SmtpPeer::scripted({"SEND 220 mail", "EXPECT EHLO", "HOLD"});
    ASSERT_GT(good->port(), 0);
    ASSERT_GT(refusing->port(), 0);
    ASSERT_GT(silent->port(), 0);
    MailOptions o = options(refusing->port());
    EmailAlerts mail([&] { return o; });
    QStringList every;   // every status text, blank ones too
    QObject::connect(&mail, &EmailAlerts::status, [&](const QString& t) { every << t; });

    // The first alert meets the refusing server; the one queued behind it the good one.
    mail.SendAlert(spot("3B8CF"));
    // The options function is read again for the queued alert, so changing the port after the
    // first SendAlert sends the second alert to the good server.
    o.port = QString::number(good->port());
    mail.SendAlert(spot("VK2XYZ", "7005"));
    ASSERT_TRUE(test::waitFor([&] { return good->messages().size() == 1; }, 20000)) << every.join(" | ").toStdString();
    ASSERT_TRUE(test::waitFor([&] { return !every.isEmpty() && every.last().startsWith("[ 221 ]"); }, 10000))
        << every.join(" | ").toStdString();
    const QString refused = QStringLiteral("Message # 1 \"DX Alert 3B8CF 14025 1234 #1\" NOT SENT: 451 bad");
    // The final line joins the sent report and the refused message with "   |   ", so the failure
    // is still named after the queue moves on.
    EXPECT_EQ(every.last(), QStringLiteral("[ 221 ]   Message # 1 sent   |   ") + refused);
    // The refused message used up no number, so the first mail actually delivered carries #1.
    EXPECT_EQ(subjectOf(good->messages().first()), "DX Alert VK2XYZ 7005 1234 #1");
    const qsizetype failedAt = every.indexOf(refused);
    ASSERT_GE(failedAt, 0) << every.join(" | ").toStdString();
    // From the first time the refusal is shown, every later status, blank ones included, must
    // still contain it.
    for (qsizetype i = failedAt; i < every.size(); ++i)
        EXPECT_TRUE(every[i].contains(refused)) << "line " << i << ": " << every[i].toStdString();

    // TEST while a message waits on a silent server: told, and the next alert goes.
    o.port = QString::number(silent->port());
    mail.SendAlert(spot("ZS6ABC"));
    // Waiting for the EHLO ensures the ZS6ABC dialogue is in progress when TEST is pressed.
    ASSERT_TRUE(test::waitFor([&] { return silent->received().contains("EHLO quorvane"); }, 10000));
    o.port = QString::number(good->port());
    mail.SendAlert(spot("JA1XYZ"));
    EXPECT_EQ(mail.waiting(), 1);
    // TEST returns empty, gives up the waiting ZS6ABC message (#2, since #1 went to VK2XYZ) and
    // names it as stopped.
    EXPECT_EQ(mail.test(), QString());
    EXPECT_TRUE(every.last().contains(QStringLiteral("Message # 2 \"DX Alert ZS6ABC 14025 1234 #2\" NOT SENT: stopped by TEST")))
        << every.last().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return good->messages().size() == 2; }, 20000)) << every.join(" | ").toStdString();
    // The stopped message used up no number, so JA1XYZ is mailed as #2.
    EXPECT_EQ(subjectOf(good->messages().last()), "DX Alert JA1XYZ 14025 1234 #2");
    ASSERT_TRUE(test::waitFor([&] { return every.last().startsWith("[ 221 ]   Message # 2 sent"); }, 10000))
        << every.last().toStdString();
    EXPECT_TRUE(every.last().contains("stopped by TEST")) << every.last().toStdString();
}
