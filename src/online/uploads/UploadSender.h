#pragma once

#include "online/uploads/Outbox.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>

class QNetworkReply;

namespace qv {

// What the check before a request makes of a due entry.
struct SendCheck {
    enum Kind {
        Send,      // the entry goes (its record as the check left it)
        Withdrawn, // the check took it out of the outbox, or will: it never goes
        Later,     // it stays and is tried again later (reason)
    };
    Kind kind = Send;
    QString reason;
};

// Sends what waits in the outbox, one request per service at a time and in the
// order saved, without ever waiting on the user-interface thread. A refused
// connection, a time-out, a 5xx or 429 answer, a redirect to a refused address,
// a reply larger than MaxReplyBytes and a reply the service's reader does not
// know (a proxy's page, an empty body) leave the entry in the outbox and try
// again later with a growing pause; the service's own answers are final. Club
// Log's 403 pauses Club Log until its credentials change.
class UploadSender : public QObject {
    Q_OBJECT
public:
    explicit UploadSender(Outbox& outbox, QObject* parent = nullptr);

    // Where requests get their accounts and addresses (the settings and secret
    // store unless set).
    void setAccounts(std::function<UploadAccounts()> accounts) { accounts_ = std::move(accounts); }
    // Asked of each due entry just before its request is built (unset: each goes
    // as stored): the waiting uploads follow their QSOs' edits and deletes.
    void setCheck(std::function<SendCheck(OutboxEntry&)> check) { check_ = std::move(check); }
    // Longest silence of a request, in ms; a reply still not whole after twice
    // that (one that trickles in) is given up too.
    void setTimeout(int ms) { timeoutMs_ = ms; }

    // Looks for entries that are due and sends them.
    void kick();
    // The account of a service changed: a pause ends and its entries go again.
    void credentialsChanged(UploadService s);

    bool sending(UploadService s) const { return inFlight_[size_t(s)]; }
    // The outbox id of the entry whose request is out (0: none).
    qint64 sendingId(UploadService s) const { return inFlight_[size_t(s)] ? inFlightId_[size_t(s)] : 0; }
    bool sendingAny() const;
    Outbox& outbox() { return outbox_; }
    QNetworkAccessManager& network() { return nam_; }

    // Largest reply read: every service answers in a few hundred bytes, so a
    // longer one is no answer of theirs; it is cut off and the upload waits.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;

Q_SIGNALS:
    // The service answered: the entry is gone from the outbox.
    void answered(const qv::OutboxEntry& e, const qv::UploadOutcome& o);
    // The entry stays and is tried again later.
    void waiting(const qv::OutboxEntry& e, const QString& reason);
    // The service is paused; its entries stay until its credentials change.
    void paused(qv::UploadService s, const QString& reason);
    // A request went out.
    void sent(const qv::OutboxEntry& e);

private:
    void send(const OutboxEntry& e);
    void finished(QNetworkReply* reply, const OutboxEntry& e);
    void retry(const OutboxEntry& e, const QString& reason);
    void scheduleNext(qint64 atLeastMs = 0);

    Outbox& outbox_;
    QNetworkAccessManager nam_;
    std::function<UploadAccounts()> accounts_;
    std::function<SendCheck(OutboxEntry&)> check_;
    std::array<bool, UploadServiceCount> inFlight_{};
    std::array<qint64, UploadServiceCount> inFlightId_{};
    QTimer timer_;
    int timeoutMs_ = 30000;
};

} // namespace qv
