#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

namespace qv {

// One whole reply of a mail server: every line up to the one whose code is
// followed by a blank (or nothing).
struct SmtpReply {
    int code = 0;        // 0 when a line began with no three-digit code
    QStringList lines;   // the texts after "NNN-" / "NNN "
    QString text;        // the reply as received, lines joined by CR LF
};

// Cuts what a server sends into replies, however the bytes arrive: a reply
// split across arrivals is one reply, two replies in one arrival are two.
// A line longer than a server may send, or a reply of too many lines, is
// refused (overflowed()) rather than buffered without end.
class SmtpReplyReader {
public:
    void feed(const QByteArray& bytes);
    std::optional<SmtpReply> next();
    bool overflowed() const { return overflowed_; }

    static constexpr int MaxLineBytes = 4096;
    static constexpr int MaxReplyLines = 200;

private:
    QByteArray buffer_;
    SmtpReply partial_;
    std::deque<SmtpReply> ready_;
    bool overflowed_ = false;
};

// What the dialogue needs to know of the account.
struct SmtpAccount {
    QString domain;              // sent with EHLO
    bool authenticate = false;   // AUTH LOGIN
    QString user;
    QString password;
    QString from;
    QString to;
    // AUTH over a connection that is neither encrypted nor to this computer.
    bool allowPlainAuth = false;
};

// The next move after a reply.
struct SmtpStep {
    QByteArray send;         // bytes to write (each command ends in CR LF)
    bool startTls = false;   // encrypt the connection now, then call tlsStarted()
    bool done = false;       // the message was accepted: close the connection
    bool failed = false;     // the dialogue ended without the message: close
    QString status{};        // the status line's text when done or failed
};

// The mail dialogue, one step per server reply, from the greeting to QUIT.
// State numbers (SMTPState) as the debug pane shows them: 0 greeting, 1 the
// EHLO reply before AUTH LOGIN, 2 and 3 the log-in challenges, 4 MAIL FROM,
// 5 RCPT TO, 6 DATA, 7 the message, 8 QUIT, 9 the closing 221; 10 is the
// reply to STARTTLS.
//
// A server that offers STARTTLS is asked for it before anything else is sent.
// The password is sent only over an encrypted connection or to this computer,
// unless the account allows it. Any reply of 400 or more ends the dialogue;
// the message counts as sent only on the 221 that follows the server's 250
// for the message.
class SmtpDialogue {
public:
    SmtpDialogue(SmtpAccount account, QByteArray message, bool loopbackPeer);

    SmtpStep onReply(const SmtpReply& reply, bool encrypted);
    // The connection is encrypted: the greeting is repeated.
    SmtpStep tlsStarted();

    int SMTPState() const { return state_; }
    bool messageAccepted() const { return accepted_; }

private:
    SmtpStep fail(const QString& status);
    SmtpStep afterEhlo(const SmtpReply& reply, bool encrypted);
    QByteArray ehlo() const;

    SmtpAccount account_;
    QByteArray message_;
    bool loopback_;
    int state_ = 0;
    bool tlsDone_ = false;
    bool ehloPending_ = false;   // the next reply answers EHLO
    bool accepted_ = false;
};

} // namespace qv
