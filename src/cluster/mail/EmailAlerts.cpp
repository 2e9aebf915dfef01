/*
 * Sends spot alerts and test messages by SMTP, one at a time. SendAlert starts a message at once
 * or queues it behind the one under way, and startNextSoon takes the next one from the queue after
 * each finish. start builds the message and connects, and the socket's signals feed replies
 * through SmtpReplyReader into SmtpDialogue. act carries out each step the dialogue returns, and
 * every success, failure or timeout ends in finish. running_ marks a message under way; finish,
 * closeConnection and the destructor clear it before aborting the socket, so the socket's own
 * disconnection and error signals do not finish the message a second time.
 */
#include "cluster/mail/EmailAlerts.h"

#include "convert/OneLineText.h"

#include <QDateTime>
#include <QSslSocket>
#include <QTimer>

namespace qv {

EmailAlerts::EmailAlerts(std::function<MailOptions()> options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , socket_(new QSslSocket(this))
    , timer_(new QTimer(this))
{
    // One timer guards the whole dialogue. readReplies restarts it on each reply, so it measures
    // the silence since the server last answered.
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (running_)
            finish(false, QStringLiteral("No answer from the mail server for %1 s").arg(timeoutMs_ / 1000));
    });
    connect(socket_, &QSslSocket::connected, this, [this] {
        // The greeting is the first reply; a connection to this computer may
        // log in without encryption.
        dialogue_ = std::make_unique<SmtpDialogue>(current_.account, message_, socket_->peerAddress().isLoopback());
    });
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        if (running_ && dialogue_ && dialogue_->SMTPState() == 10)
            act(dialogue_->tlsStarted());
    });
    connect(socket_, &QSslSocket::readyRead, this, &EmailAlerts::readReplies);
    // Nothing here ignores the errors, so the handshake fails. The message ends with the first
    // error's text, or with no detail when the list is empty.
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        if (running_)
            finish(false, QStringLiteral("The mail server's certificate is not trusted: ")
                              + (errors.isEmpty() ? QString() : errors.first().errorString()));
    });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that hangs up is told by the disconnection itself.
        if (running_ && error != QAbstractSocket::RemoteHostClosedError)
            finish(false, QStringLiteral("Mail server: ") + socket_->errorString());
    });
    connect(socket_, &QSslSocket::disconnected, this, [this] {
        if (running_)
            finish(false, QStringLiteral("The mail server closed the connection before the message was sent"));
    });
}

EmailAlerts::~EmailAlerts()
{
    // Cleared first so that a disconnection raised by abort does not run finish while the object
    // is being destroyed.
    running_ = false;
    socket_->abort();
}

bool EmailAlerts::busy() const
{
    return running_;
}

void EmailAlerts::SendAlert(const SpotAlert& alert)
{
    const MailOptions o = options_();
    if (!o.enabled)
        return;
    Q_EMIT debugCleared();
    // The number this alert will carry, counting the messages before it.
    const int number = alertNumber_ + (running_ ? 1 : 0) + int(queue_.size());
    bool ok = false;
    const int limit = o.sendLimit.trimmed().toInt(&ok);
    // A send limit that is not a number stops every alert without a word.
    if (!ok || number > limit)
        return;
    // The cap of 30 holds whatever the limit: with a limit of 50, the 31st alert is refused with a
    // message.
    if (number > 30) {
        tell(QStringLiteral("Exceeded permitted # of email Alerts"));
        return;
    }
    Pending p;
    p.alert = alert;
    if (running_)
        queue_.push_back(std::move(p));
    else
        start(p);
}

QString EmailAlerts::test()
{
    Q_EMIT debugCleared();
    if (running_) {
        // TEST closes the connection: the message under way is given up,
        // said so, and the alerts waiting behind it go on.
        finish(false, QStringLiteral("stopped by TEST"));
        dialogue_.reset();
        return {};
    }
    // A socket still busy with no message running is only closed; nothing is sent.
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        timer_->stop();
        socket_->abort();
        dialogue_.reset();
        return {};
    }
    // alertNumber_ counts every message sent, alerts and tests alike, so after five sends of any
    // kind no more tests are allowed.
    if (alertNumber_ >= 5)
        return QStringLiteral("You have exceeded the permitted number of test messages") + QStringLiteral("\r\n")
            + QStringLiteral("Close the DXCluster window and start again if you require to send more test messages");
    const MailOptions o = options_();
    if (o.account.authenticate && (o.account.user.isEmpty() || o.account.password.isEmpty()))
        return QStringLiteral("Usename and/or password missing");
    Pending p;
    p.test = true;
    start(p);
    return {};
}

void EmailAlerts::closeConnection()
{
    queue_.clear();
    notSent_.clear();
    running_ = false;
    timer_->stop();
    socket_->abort();
    dialogue_.reset();
}

void EmailAlerts::start(const Pending& p)
{
    // Options are read afresh for each message, so a change made while alerts wait applies to the
    // next one.
    current_ = options_();
    // A failed check skips this message and moves on to the queued ones, without marking it NOT
    // SENT.
    if (current_.host.trimmed().isEmpty()) {
        tell(QStringLiteral("No SMTP Address entered"));
        startNextSoon();
        return;
    }
    bool ok = false;
    const int port = current_.port.trimmed().toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        tell(QStringLiteral("The SMTP port is no port number: ") + current_.port);
        startNextSoon();
        return;
    }
    testMessage_ = p.test;
    QString body;
    if (p.test) {
        // The test reuses the last alert's body and subject, which are both empty before any
        // alert.
        body = alertBody_ + QStringLiteral(" from ") + oneLineText(current_.ownCall);
    } else {
        subject_ = alertSubject(current_.alertHeader, p.alert, alertNumber_);
        Q_EMIT subjectChanged(subject_);
        alertBody_ = alertBody(p.alert, current_.ownCall);
        body = alertBody_;
    }
    message_ = smtpMessageData(current_.account.from, current_.account.to, QDateTime::currentDateTime().toString(),
                               subject_, body);
    // A fresh reader drops any replies left from the previous connection. The dialogue is built
    // only once the socket reports connected, from the message_ set above.
    reader_ = SmtpReplyReader();
    dialogue_.reset();
    running_ = true;
    // A new message clears the line, but not a message that was not sent.
    tell(QString());
    socket_->abort();
    // Port 465 opens TLS straight away; other ports connect in plain text.
    if (port == 465)
        socket_->connectToHostEncrypted(current_.host.trimmed(), quint16(port));
    else
        socket_->connectToHost(current_.host.trimmed(), quint16(port));
    timer_->start(timeoutMs_);
}

void EmailAlerts::readReplies()
{
    // Read even when no message runs, so stray bytes do not stay in the buffer.
    reader_.feed(socket_->readAll());
    if (!running_ || !dialogue_)
        return;
    // Checked on each turn, because act may finish the message and leave later replies unread.
    while (running_) {
        const std::optional<SmtpReply> reply = reader_.next();
        if (!reply)
            break;
        timer_->start(timeoutMs_);
        Q_EMIT debugText(QStringLiteral("\r\n") + QString::number(dialogue_->SMTPState()) + QStringLiteral("  ")
                         + reply->text);
        act(dialogue_->onReply(*reply, socket_->isEncrypted()));
    }
    if (running_ && reader_.overflowed())
        finish(false, QStringLiteral("The mail server's reply is too long"));
}

void EmailAlerts::act(const SmtpStep& step)
{
    if (!step.send.isEmpty())
        socket_->write(step.send);
    if (step.startTls)
        socket_->startClientEncryption();
    if (step.done) {
        // The message takes the number before the increment: with alertNumber_ at 2 the status
        // says Message # 2, and the next message is # 3.
        const int sent = alertNumber_++;
        testMessage_ = false;
        // A test that failed said only that mail did not go; a message sent
        // since says it goes now. An alert not sent stays named: its spot was
        // not mailed.
        if (notSentTest_)
            notSent_.clear();
        finish(true, QStringLiteral("[ ") + step.status + QStringLiteral(" ]   Message # ") + QString::number(sent)
                         + QStringLiteral(" sent"));
    } else if (step.failed) {
        finish(false, step.status);
    }
}

void EmailAlerts::finish(bool ok, const QString& statusText)
{
    // Named before the state changes. On failure alertNumber_ is not raised, so the next message
    // reuses the number.
    const QString name = messageName();
    running_ = false;
    timer_->stop();
    socket_->abort();
    if (ok) {
        tell(statusText);
    } else {
        notSent_ = name + QStringLiteral(" NOT SENT: ") + statusText;
        notSentTest_ = testMessage_;
        // An empty text makes tell show the NOT SENT line alone.
        tell(QString());
    }
    startNextSoon();
}

QString EmailAlerts::messageName() const
{
    return QStringLiteral("Message # ") + QString::number(alertNumber_)
        + (testMessage_ ? QStringLiteral(" (test)") : QStringLiteral(" \"") + subject_ + QLatin1Char('"'));
}

void EmailAlerts::tell(const QString& text)
{
    // Example: the text "sent" with a NOT SENT line waiting shows "sent   |   " followed by that
    // line.
    if (notSent_.isEmpty())
        Q_EMIT status(text);
    else if (text.isEmpty())
        Q_EMIT status(notSent_);
    else
        Q_EMIT status(text + QStringLiteral("   |   ") + notSent_);
}

void EmailAlerts::startNextSoon()
{
    // Alerts wait only while a dialogue runs; with none waiting there is
    // nothing to start (each alert of a burst would post an empty turn).
    if (queue_.empty())
        return;
    // Deferred to the event loop, so that start never runs inside finish, which is itself called
    // from socket signals and the timer. running_ is checked again because a test may have started
    // in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (running_ || queue_.empty())
            return;
        const Pending p = queue_.front();
        queue_.pop_front();
        start(p);
    });
}

} // namespace qv
