#pragma once

#include "cluster/mail/MailText.h"
#include "cluster/mail/SmtpDialogue.h"

#include <QObject>

#include <deque>
#include <functional>
#include <memory>

class QSslSocket;
class QTimer;

namespace qv {

// The mail options as cluster-1's "SMTP/POP3 service" tab holds them when a
// message starts.
struct MailOptions {
    bool enabled = false;       // "Enable SMTP Alert Service"
    QString host;               // "Outgoing SMTP address:"
    QString port;               // "Port"; 465 is encrypted from the start
    SmtpAccount account;        // log-in, addresses, domain
    QString alertHeader;        // "Subject header"
    QString sendLimit;          // "Send Limit per Session:"
    QString ownCall;            // OperatorCallsign
};

// Cluster-1's e-mail alerts: the messages of one opening of the window, sent
// one at a time over its connection to the mail server. An alert raised while
// a message is under way waits its turn with its own subject and body. The
// counter (AlertNumber) starts at 1 and grows only when the server has taken
// a message; alerts and test messages share it.
class EmailAlerts : public QObject {
    Q_OBJECT
public:
    explicit EmailAlerts(std::function<MailOptions()> options, QObject* parent = nullptr);
    ~EmailAlerts() override;

    // Mails one spot alert, unless alerts are off or the send limit is reached.
    void SendAlert(const SpotAlert& alert);
    // "TEST": closes an open connection; else starts a test message. Returns
    // the refusal to show the operator (missing log-in, too many tests), or
    // nothing.
    QString test();
    // The window closes: the connection goes, waiting alerts are dropped.
    void closeConnection();

    int AlertNumber() const { return alertNumber_; }
    bool busy() const;
    int waiting() const { return int(queue_.size()); }
    QString subject() const { return subject_; }
    // The longest wait for a reply before the message is given up (60 s).
    void setReplyTimeout(int ms) { timeoutMs_ = ms; }

Q_SIGNALS:
    // The status line (lblBad); an empty text hides it.
    void status(const QString& text);
    // txtSubject follows the message under way.
    void subjectChanged(const QString& subject);
    // For the debug pane: the dialogue state and the server's reply.
    void debugText(const QString& line);
    void debugCleared();

private:
    struct Pending {
        bool test = false;
        SpotAlert alert;
    };
    void start(const Pending& p);
    void readReplies();
    void act(const SmtpStep& step);
    void finish(bool ok, const QString& statusText);
    void startNextSoon();
    // The status line with the last message that was not sent, which stays
    // named until the window closes.
    void tell(const QString& text);
    // The message under way as the operator knows it: number and subject.
    QString messageName() const;

    std::function<MailOptions()> options_;
    QSslSocket* socket_;
    QTimer* timer_;
    std::unique_ptr<SmtpDialogue> dialogue_;
    SmtpReplyReader reader_;
    std::deque<Pending> queue_;
    int alertNumber_ = 1;
    int timeoutMs_ = 60000;
    bool testMessage_ = false;
    bool running_ = false;
    QString alertBody_;
    QString subject_ = QStringLiteral("Subject will change for each email sent");
    QByteArray message_;
    MailOptions current_;
    QString notSent_;   // the last message given up, and why
    bool notSentTest_ = false; // it was a test: any later message sent answers it
};

} // namespace qv
