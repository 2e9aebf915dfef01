// The mail dialogue as a table of server replies and what goes back, the
// reply reader over replies cut anywhere, and the message text made safe.
#include "cluster/mail/MailText.h"
#include "cluster/mail/SmtpDialogue.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Parses one reply through a fresh reader, adding the final line end the reader needs. Text with
// an embedded CR LF gives a multi-line reply, and a default SmtpReply comes back when the reader
// yields nothing.
SmtpReply reply(const char* text)
{
    SmtpReplyReader r;
    r.feed(QByteArray(text) + "\r\n");
    std::optional<SmtpReply> got = r.next();
    return got ? *got : SmtpReply();
}

// A fixed account, so expected commands can be written out literally; auth decides whether AUTH
// LOGIN is part of the dialogue.
SmtpAccount account(bool auth)
{
    SmtpAccount a;
    a.domain = "quorvane";
    a.authenticate = auth;
    a.user = "alice";
    a.password = "s3cret";
    a.from = "g4abc@example.net";
    a.to = "op@example.net";
    return a;
}

// One row of a scripted dialogue: the server reply fed in, the exact bytes expected back, and the
// SMTPState value expected afterwards.
struct Exchange {
    const char* reply;
    const char* sent;   // nullptr: nothing sent
    int stateAfter;
};

// Feeds each reply in turn and expects three things: no failure, exactly the expected bytes sent
// (empty when sent is null), and the given state. The same encrypted flag goes to every onReply
// call.
void play(SmtpDialogue& d, std::initializer_list<Exchange> steps, bool encrypted = false)
{
    for (const Exchange& e : steps) {
        SCOPED_TRACE(e.reply);
        const SmtpStep s = d.onReply(reply(e.reply), encrypted);
        EXPECT_FALSE(s.failed) << s.status.toStdString();
        EXPECT_EQ(QString::fromUtf8(s.send), e.sent ? QString::fromLatin1(e.sent) : QString());
        EXPECT_EQ(d.SMTPState(), e.stateAfter);
    }
}

} // namespace

TEST(SmtpReplyReader, RepliesEndOnTheirLastLineHoweverTheBytesArrive)
{
    SmtpReplyReader r;
    // The third line is cut inside its code, so the reader cannot yet tell whether it is the last
    // line.
    r.feed("250-mail.example.net Hello\r\n250-SIZE 1000\r\n25");
    EXPECT_FALSE(r.next()) << "a multi-line reply waits for its last line";
    r.feed("0 STARTTLS\r\n221 bye\r\n");
    // All three lines end up in one reply, each with its code and separator stripped.
    std::optional<SmtpReply> first = r.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->code, 250);
    EXPECT_EQ(first->lines, QStringList({"mail.example.net Hello", "SIZE 1000", "STARTTLS"}));
    std::optional<SmtpReply> second = r.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, 221);
    EXPECT_FALSE(r.next());

    SmtpReplyReader bare;
    // A line ended by a bare LF still gives a reply; the text line after it has no code and comes
    // back as code 0.
    bare.feed("354\nhello there\r\n");
    EXPECT_EQ(bare.next()->code, 354);
    EXPECT_EQ(bare.next()->code, 0) << "a line without a code";

    SmtpReplyReader flood;
    // One line longer than MaxLineBytes with no line end sets the overflow flag, and so do more
    // than MaxReplyLines continuation lines.
    flood.feed(QByteArray(SmtpReplyReader::MaxLineBytes + 10, 'x'));
    EXPECT_TRUE(flood.overflowed());
    SmtpReplyReader many;
    for (int i = 0; i <= SmtpReplyReader::MaxReplyLines; ++i)
        many.feed("250-more\r\n");
    EXPECT_TRUE(many.overflowed());
}

TEST(SmtpDialogue, WithoutLogInTheEhloReplyIsAnsweredWithMailFrom)
{
    // Without log-in the state jumps from 0 to 4 after EHLO, then runs from 5 to 9 through MAIL,
    // RCPT, DATA, the message and QUIT.
    SmtpDialogue d(account(false), "MESSAGE\r\n.\r\n", true);
    play(d, {{"220 mail ready", "EHLO quorvane\r\n", 4},
             {"250 mail Hello", "MAIL FROM: <g4abc@example.net>\r\n", 5},
             {"250 OK", "RCPT TO: <op@example.net>\r\n", 6},
             {"250 OK", "DATA\r\n", 7},
             {"354 go ahead", "MESSAGE\r\n.\r\n", 8},
             {"250 queued", "QUIT\r\n", 9}});
    // The 221 after QUIT ends the dialogue with done set and the bare code as status; only then is
    // the message counted as accepted.
    const SmtpStep last = d.onReply(reply("221 bye"), false);
    EXPECT_TRUE(last.done);
    EXPECT_EQ(last.status, "221");
    EXPECT_TRUE(d.messageAccepted());
}

TEST(SmtpDialogue, LogInAnswersBothChallengesInAnyCase)
{
    SmtpDialogue d(account(true), "M", true);
    // With log-in, EHLO leads to state 1 and the 250 offering AUTH LOGIN leads to 2. The two 334
    // challenges lead to 3 and 4, each answered with one encoded line, and 235 then starts the
    // mail at state 5.
    play(d, {{"220 ready", "EHLO quorvane\r\n", 1},
             {"250-mail\r\n250 AUTH LOGIN", "AUTH LOGIN\r\n", 2},
             {"334 vxnlcm5hbwu6", "YWxpY2U=\r\n", 3},
             {"334 UGFzc3dvcmQ6", "czNjcmV0\r\n", 4},
             {"235 ok", "MAIL FROM: <g4abc@example.net>\r\n", 5}});
    // Servers that ask with "User Name" and "Password" and a NUL.
    SmtpDialogue other(account(true), "M", true);
    play(other, {{"220 ready", "EHLO quorvane\r\n", 1},
                 {"250 AUTH LOGIN", "AUTH LOGIN\r\n", 2},
                 {"334 VXNlciBOYW1lAA==", "YWxpY2U=\r\n", 3},
                 {"334 UGFzc3dvcmQA", "czNjcmV0\r\n", 4}});
}

TEST(SmtpDialogue, FailuresEndTheDialogueWithTheirStatus)
{
    const struct {
        bool auth;
        bool loopback;
        bool allowPlain;
        std::vector<const char*> replies;
        const char* status;
    } cases[] = {
        {true, true, false, {"220 x", "250 x", "334 VXNlcm5hbWU6", "334 UGFzc3dvcmQ6", "535 no"}, "Username/password bad"},
        {false, true, false, {"220 x", "451 try later"}, "451 bad"},
        {false, true, false, {"220 x", "250 x", "550 no such user"}, "550 bad"},
        {true, true, false, {"220 x", "250 x", "334 V2hvIGFyZSB5b3U/"}, "Unexpected log-in question from the server: 334 V2hvIGFyZSB5b3U/"},
        {true, false, false, {"220 x", "250 x"}, "Password not sent: the server offers no encryption (STARTTLS)"},
        {false, true, false, {"220 x", "what?"}, "The mail server's reply makes no sense: what?"},
    };
    // Each case feeds its replies in order and checks only the step returned for the last one. A
    // failure status is the reply code followed by " bad" unless a specific message applies.
    for (const auto& c : cases) {
        SmtpAccount a = account(c.auth);
        a.allowPlainAuth = c.allowPlain;
        // With loopback false, allowPlainAuth off and no encryption, the password is withheld
        // right after the EHLO reply.
        SmtpDialogue d(a, "M", c.loopback);
        SmtpStep last;
        for (const char* r : c.replies)
            last = d.onReply(reply(r), false);
        EXPECT_TRUE(last.failed) << c.status;
        EXPECT_EQ(last.status, c.status);
        EXPECT_FALSE(d.messageAccepted());
    }
    // Allowed by the setting, the password goes to a distant server unencrypted.
    SmtpAccount a = account(true);
    a.allowPlainAuth = true;
    // Neither loopback nor encrypted, yet the setting lets AUTH LOGIN go out after EHLO.
    SmtpDialogue plain(a, "M", false);
    play(plain, {{"220 x", "EHLO quorvane\r\n", 1}, {"250 x", "AUTH LOGIN\r\n", 2}});
}

TEST(SmtpDialogue, StartTlsComesFirstWhenOfferedAndTheGreetingIsRepeated)
{
    SmtpDialogue d(account(true), "M", false);
    // A distant server that offers STARTTLS gets it before AUTH, in state 10.
    play(d, {{"220 ready", "EHLO quorvane\r\n", 1}, {"250-mail\r\n250 STARTTLS", "STARTTLS\r\n", 10}});
    // The 220 that follows asks the caller to start TLS and sends nothing itself.
    const SmtpStep go = d.onReply(reply("220 go ahead"), false);
    EXPECT_TRUE(go.startTls);
    EXPECT_TRUE(go.send.isEmpty());
    // The caller calls tlsStarted once the handshake is done, and it repeats the EHLO.
    EXPECT_EQ(d.tlsStarted().send, "EHLO quorvane\r\n");
    // The rest is played as encrypted, so AUTH LOGIN goes out to the distant server.
    play(d, {{"250-mail\r\n250 AUTH LOGIN", "AUTH LOGIN\r\n", 2}}, true);
}

TEST(SmtpDialogue, OnlyA221AfterTheMessageWasTakenCounts)
{
    SmtpDialogue d(account(false), "M", true);
    // A 1xx reply before the greeting is neither a failure nor a step, and leaves the state at 0.
    EXPECT_FALSE(d.onReply(reply("100 wait"), false).failed) << "a preliminary reply changes nothing";
    EXPECT_EQ(d.SMTPState(), 0);
    play(d, {{"220 x", "EHLO quorvane\r\n", 4},
             {"250 x", "MAIL FROM: <g4abc@example.net>\r\n", 5},
             {"250 x", "RCPT TO: <op@example.net>\r\n", 6},
             {"250 x", "DATA\r\n", 7},
             {"354 x", "M", 8}});
    // A 221 while the message still awaits its 250 fails with "221 bad", and the message is not
    // counted.
    const SmtpStep early = d.onReply(reply("221 closing"), false);
    EXPECT_TRUE(early.failed);
    EXPECT_EQ(early.status, "221 bad");
    EXPECT_FALSE(d.messageAccepted());

    SmtpDialogue notInvited(account(false), "M", true);
    play(notInvited, {{"220 x", "EHLO quorvane\r\n", 4},
                      {"250 x", "MAIL FROM: <g4abc@example.net>\r\n", 5},
                      {"250 x", "RCPT TO: <op@example.net>\r\n", 6},
                      {"250 x", "DATA\r\n", 7}});
    // Any reply other than 354 after DATA fails instead of sending the message.
    EXPECT_TRUE(notInvited.onReply(reply("250 odd"), false).failed) << "the message waits for 354";
}

TEST(MailText, HeadersLoseLineBreaksAndTheBodyIsDotStuffed)
{
    // The comment text carries CR LF pairs, a header-like line and a lone dot, to check they
    // cannot escape into headers or end the message.
    SpotAlert a{"14025", "3B8CF", "1234", "DL1ABC", "CQ\r\nBcc: x@y\r\n.\r\nQUIT", "Mauritius", "Alert: Callsign"};
    EXPECT_EQ(alertSubject("DX Alert", a, 1), "DX Alert 3B8CF 14025 1234 #1");
    a.call = "3B8CF\r\nBcc: evil@example.net";
    // The CR and the LF each become a space, which is why two spaces stand before Bcc.
    EXPECT_EQ(alertSubject("DX Alert", a, 2), "DX Alert 3B8CF  Bcc: evil@example.net 14025 1234 #2");
    const QString body = alertBody(a, "G4ABC");
    EXPECT_EQ(body.count("\r\n"), 4) << "only the body's own line breaks";
    EXPECT_TRUE(body.startsWith("Alert: Callsign\r\n\r\n14025 3B8CF"));
    EXPECT_TRUE(body.endsWith("\r\n\r\nFrom: G4ABC"));

    // Header values lose their line breaks the same way. The body, given with bare LF and CR LF
    // mixed, goes out with CR LF line ends, a dot doubled at the start of each line, and one final
    // dot line.
    const QByteArray data = smtpMessageData("g4abc@example.net", "op@example.net\r\nBcc: x", "15/12/2026 12:00",
                                            "Subj\nX-Evil: 1", ".lead\n..two\nplain\r\n.");
    EXPECT_TRUE(data.startsWith("From: <g4abc@example.net>\r\nTo: <op@example.net  Bcc: x>\r\nTime: 15/12/2026 12:00\r\n"
                                "Subject: Subj X-Evil: 1\r\n"));
    // ".lead" becomes "..lead", "..two" becomes "...two", and the body's own lone "." becomes
    // "..", so only the terminator is a lone dot line.
    EXPECT_TRUE(data.contains("\r\n\r\n..lead\r\n...two\r\nplain\r\n..\r\n\r\n.\r\n"));
    EXPECT_TRUE(data.endsWith("\r\n\r\n.\r\n"));
    EXPECT_EQ(data.count("\r\n.\r\n"), 1) << "one terminating dot";
}
