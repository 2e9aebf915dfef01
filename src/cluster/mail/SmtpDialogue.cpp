/*
 * Cuts a mail server's bytes into whole replies and answers each reply with the next command of
 * the mail dialogue. SmtpReplyReader::feed buffers each arrival and queues complete replies, and
 * next() hands them out one at a time. Each reply goes to SmtpDialogue::onReply, which moves
 * state_ on and returns an SmtpStep saying what to write, whether to start TLS, or that the
 * dialogue is done or failed. After a STARTTLS step the caller calls tlsStarted() once the
 * connection is encrypted, and EHLO is sent again.
 */
#include "cluster/mail/SmtpDialogue.h"

#include "cluster/mail/MailText.h"
#include "convert/OneLineText.h"

namespace qv {

namespace {

QByteArray command(const QString& text)
{
    // Every command goes out as UTF-8 followed by the CR LF that ends an SMTP line.
    return text.toUtf8() + QByteArrayLiteral("\r\n");
}

// An address inside "<...>": nothing that could end the command or the brackets.
QString addressText(const QString& address)
{
    QString a = oneLineText(address).trimmed();
    // Line breaks go first, then the angle brackets, so "<a@b>" becomes "a@b" and the brackets the
    // caller adds are the only ones.
    a.remove(QLatin1Char('<'));
    a.remove(QLatin1Char('>'));
    return a;
}

// What an AUTH LOGIN challenge asks for, by its letters alone: "Username:"
// (VXNlcm5hbWU6) and "Password:" (UGFzc3dvcmQ6) as most servers send them,
// "User Name" and "Password" with a NUL as others do. Empty for any other.
QString challengeWord(const SmtpReply& reply)
{
    if (reply.code != 334 || reply.lines.size() != 1)
        return {};
    // The usual two are known in any letter case.
    const QString sent = reply.lines.first().trimmed();
    if (sent.compare(QLatin1String("VXNlcm5hbWU6"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("username");
    if (sent.compare(QLatin1String("UGFzc3dvcmQ6"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("password");
    // For any other wording, the text is decoded and only its letters are kept, lower-cased by
    // setting bit 0x20, so blanks, colons and NULs drop out before the comparison.
    const QByteArray decoded = QByteArray::fromBase64(reply.lines.first().trimmed().toLatin1());
    QString word;
    for (char c : decoded)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            word += QLatin1Char(char(c | 0x20));
    return word;
}

} // namespace

void SmtpReplyReader::feed(const QByteArray& bytes)
{
    // Once overflowed, every later arrival is ignored.
    if (overflowed_)
        return;
    buffer_ += bytes;
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n');
        if (end < 0) {
            // No line end yet: the bytes wait for the rest, unless they already exceed
            // MaxLineBytes, so an endless line cannot grow the buffer without bound.
            if (buffer_.size() > MaxLineBytes)
                overflowed_ = true;
            return;
        }
        if (end > MaxLineBytes) {
            overflowed_ = true;
            return;
        }
        // One line is cut out without its LF, and a CR before it is dropped, so lines that end in
        // a bare LF are read as well.
        QByteArray raw = buffer_.left(end);
        buffer_.remove(0, end + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromUtf8(raw);
        // A line counts as coded only when its first three characters are ASCII digits; isDigit
        // alone would also accept digits of other scripts.
        bool digits = line.size() >= 3;
        for (int i = 0; i < 3 && digits; ++i)
            digits = line.at(i).isDigit() && line.at(i).unicode() < 128;
        // A dash after the code keeps the reply open: "250-SIZE" continues it, while "250 OK" or a
        // bare "250" ends it.
        const bool more = digits && line.size() > 3 && line.at(3) == QLatin1Char('-');
        // The first line sets the code; any later line without one turns the whole reply into code
        // 0, which onReply treats as a reply that makes no sense.
        if (partial_.lines.isEmpty())
            partial_.code = digits ? line.left(3).toInt() : 0;
        else if (!digits)
            partial_.code = 0;
        // lines keeps the text after the code and its separator ("SIZE 1000" from "250-SIZE
        // 1000"), while text keeps each line whole.
        partial_.lines << (digits ? line.mid(4) : line);
        if (!partial_.text.isEmpty())
            partial_.text += QStringLiteral("\r\n");
        partial_.text += line;
        if (partial_.lines.size() > MaxReplyLines) {
            overflowed_ = true;
            return;
        }
        // A reply ends at its first line without a dash; it is queued and a fresh one begins, so
        // two replies in one arrival come out separately.
        if (!more) {
            ready_.push_back(std::move(partial_));
            partial_ = SmtpReply();
        }
    }
}

std::optional<SmtpReply> SmtpReplyReader::next()
{
    if (ready_.empty())
        return std::nullopt;
    SmtpReply r = std::move(ready_.front());
    ready_.pop_front();
    return r;
}

SmtpDialogue::SmtpDialogue(SmtpAccount account, QByteArray message, bool loopbackPeer)
    : account_(std::move(account))
    , message_(std::move(message))
    , loopback_(loopbackPeer)
{
}

SmtpStep SmtpDialogue::fail(const QString& status)
{
    SmtpStep s;
    s.failed = true;
    s.status = status;
    return s;
}

QByteArray SmtpDialogue::ehlo() const
{
    QString domain = oneLineText(account_.domain).trimmed();
    domain.replace(QLatin1Char(' '), QString());
    return command(QStringLiteral("EHLO ") + domain);
}

SmtpStep SmtpDialogue::tlsStarted()
{
    tlsDone_ = true;
    // After TLS the earlier EHLO no longer counts, so the dialogue returns to its EHLO stage (1 or
    // 4) and marks the next reply as the EHLO answer.
    state_ = account_.authenticate ? 1 : 4;
    ehloPending_ = true;
    return {ehlo()};
}

SmtpStep SmtpDialogue::afterEhlo(const SmtpReply& reply, bool encrypted)
{
    // STARTTLS is requested only on a plain connection and only once; EHLO lines are compared
    // after the reader has removed their "NNN-" prefix.
    if (!encrypted && !tlsDone_) {
        for (const QString& line : reply.lines)
            if (line.trimmed().compare(QLatin1String("STARTTLS"), Qt::CaseInsensitive) == 0) {
                state_ = 10;
                return {command(QStringLiteral("STARTTLS"))};
            }
    }
    if (state_ == 1) {
        // Log-in goes ahead over encryption, to a loopback peer, or when the account allows plain
        // log-in; otherwise the dialogue fails before the password is sent.
        if (!encrypted && !loopback_ && !account_.allowPlainAuth)
            return fail(QStringLiteral("Password not sent: the server offers no encryption (STARTTLS)"));
        state_ = 2;
        return {command(QStringLiteral("AUTH LOGIN"))};
    }
    state_ = 5;
    return {command(QStringLiteral("MAIL FROM: <") + addressText(account_.from) + QLatin1Char('>'))};
}

SmtpStep SmtpDialogue::onReply(const SmtpReply& reply, bool encrypted)
{
    // Code 0 ends the dialogue, quoting at most 60 characters of the reply.
    if (reply.code == 0)
        return fail(QStringLiteral("The mail server's reply makes no sense: ") + oneLineText(reply.text).left(60));
    // 1xx replies are only intermediate: nothing is sent and the state stays as it is.
    if (reply.code < 200)
        return {};
    // 535 is the log-in refusal; any other code of 400 or more is reported by its number, for
    // example "550 bad".
    if (reply.code >= 400)
        return fail(reply.code == 535 ? QStringLiteral("Username/password bad") : QString::number(reply.code) + QStringLiteral(" bad"));

    switch (state_) {
    case 0:
        state_ = account_.authenticate ? 1 : 4;
        ehloPending_ = true;
        return {ehlo()};
    case 10:
        // The reply to STARTTLS only asks the caller to encrypt; the state stays 10 until
        // tlsStarted().
        return SmtpStep{{}, true};
    case 1:
    case 4:
        // State 4 is also reached after the password; ehloPending_ tells the EHLO answer apart
        // from the reply to the password.
        if (ehloPending_) {
            ehloPending_ = false;
            return afterEhlo(reply, encrypted);
        }
        if (state_ == 1)
            return {};
        state_ = 5;
        return {command(QStringLiteral("MAIL FROM: <") + addressText(account_.from) + QLatin1Char('>'))};
    case 2:
        if (challengeWord(reply) != QLatin1String("username"))
            return fail(QStringLiteral("Unexpected log-in question from the server: ") + oneLineText(reply.text).left(60));
        state_ = 3;
        // AUTH LOGIN takes the user name as base64 of its Latin-1 bytes; the password follows the
        // same way.
        return {account_.user.toLatin1().toBase64() + QByteArrayLiteral("\r\n")};
    case 3:
        if (challengeWord(reply) != QLatin1String("password"))
            return fail(QStringLiteral("Unexpected log-in question from the server: ") + oneLineText(reply.text).left(60));
        state_ = 4;
        return {account_.password.toLatin1().toBase64() + QByteArrayLiteral("\r\n")};
    case 5:
        state_ = 6;
        return {command(QStringLiteral("RCPT TO: <") + addressText(account_.to) + QLatin1Char('>'))};
    case 6:
        state_ = 7;
        return {command(QStringLiteral("DATA"))};
    case 7:
        // Only "354" invites the message; anything else would have the
        // server read the message as commands.
        if (reply.code != 354)
            return fail(QString::number(reply.code) + QStringLiteral(" bad"));
        state_ = 8;
        // message_ already ends with the terminating dot, so it is written as it stands.
        return {message_};
    case 8:
        if (reply.code != 250)
            return fail(QString::number(reply.code) + QStringLiteral(" bad"));
        // accepted_ records the server's 250 for the message; only after it does a 221 mark the
        // dialogue done.
        accepted_ = true;
        state_ = 9;
        return {command(QStringLiteral("QUIT"))};
    case 9:
        if (reply.code != 221 || !accepted_)
            return {};
        // Back to state 0, so the debug pane shows the dialogue as finished.
        state_ = 0;
        {
            SmtpStep s;
            s.done = true;
            s.status = QStringLiteral("221");
            return s;
        }
    default:
        return {};
    }
}

} // namespace qv
