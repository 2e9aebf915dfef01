#include "online/uploads/UploadSender.h"

#include "online/ReplyCap.h"
#include "online/uploads/OnlineSettings.h"
#include "online/uploads/UploadRules.h"
#include "online/uploads/UploadServices.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qv {

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// 5 s, 10 s, 20 s ... up to 10 minutes.
qint64 backOffMs(int attempts)
{
    qint64 ms = 5000;
    for (int i = 1; i < attempts && ms < 600000; ++i)
        ms *= 2;
    return std::min<qint64>(ms, 600000);
}
} // namespace

UploadSender::UploadSender(Outbox& outbox, QObject* parent)
    : QObject(parent)
    , outbox_(outbox)
    , accounts_(currentUploadAccounts)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &UploadSender::kick);
}

bool UploadSender::sendingAny() const
{
    for (bool b : inFlight_)
        if (b)
            return true;
    return false;
}

void UploadSender::kick()
{
    const qint64 now = nowMs();
    bool heldBack = false;
    for (int i = 0; i < UploadServiceCount; ++i) {
        const auto s = UploadService(i);
        if (inFlight_[size_t(i)] || outbox_.paused(s))
            continue;
        // The first due entry the check lets go; one withdrawn or put off
        // gives way to the next.
        qint64 after = 0;
        while (auto e = outbox_.nextDue(s, now, after)) {
            after = e->id;
            const SendCheck c = check_ ? check_(*e) : SendCheck{};
            if (c.kind == SendCheck::Send) {
                send(*e);
                break;
            }
            if (c.kind == SendCheck::Later)
                retry(*e, c.reason);
            else if (outbox_.holds(e->id))
                heldBack = true;
        }
    }
    // A withdrawn entry the outbox could not yet let go of (its file busy) is
    // due still: the next look waits a moment rather than spinning.
    scheduleNext(heldBack ? 2000 : 0);
}

void UploadSender::credentialsChanged(UploadService s)
{
    outbox_.setPaused(s, false);
    kick();
}

void UploadSender::scheduleNext(qint64 atLeastMs)
{
    std::optional<qint64> next;
    for (int i = 0; i < UploadServiceCount; ++i) {
        const auto s = UploadService(i);
        if (inFlight_[size_t(i)] || outbox_.paused(s))
            continue;
        if (auto t = outbox_.earliest(s); t && (!next || *t < *next))
            next = t;
    }
    if (!next) {
        timer_.stop();
        return;
    }
    timer_.start(int(std::clamp<qint64>(*next - nowMs(), atLeastMs, 600000)));
}

void UploadSender::send(const OutboxEntry& e)
{
    const HttpRequest r = buildUploadRequest(e.service, e.record, accounts_());
    if (!addressAllowed(r.url)) {
        retry(e, QStringLiteral("no usable address set for ") + QLatin1String(uploadRules(e.service).name));
        return;
    }
    QNetworkRequest req(r.url);
    for (const auto& [k, v] : r.headers)
        req.setRawHeader(k, v);
    req.setTransferTimeout(timeoutMs_);
    // Redirects are followed only to addresses the program would use itself.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    inFlight_[size_t(e.service)] = true;
    inFlightId_[size_t(e.service)] = e.id;
    QNetworkReply* reply = nam_.post(req, r.body);
    // No more than a reply may hold is taken in: a larger one is given up.
    capReply(reply, MaxReplyBytes);
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& url) {
        if (addressAllowed(url))
            Q_EMIT reply->redirectAllowed();
        else
            reply->abort();
    });
    // The transfer time-out counts silence only: a reply that keeps trickling
    // in is given up after twice the time-out in all.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning()) {
            reply->setProperty("qv_overdue", true);
            reply->abort();
        }
    });
    deadline->start(2 * timeoutMs_);
    connect(reply, &QNetworkReply::finished, this, [this, reply, e] { finished(reply, e); });
    Q_EMIT sent(e);
}

void UploadSender::finished(QNetworkReply* reply, const OutboxEntry& e)
{
    reply->deleteLater();
    inFlight_[size_t(e.service)] = false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (replyPastCap(reply)) {
        // Not the service's answer (a download, a portal): the QSO has not
        // been taken, so it stays and goes again later.
        retry(e, QStringLiteral("a reply of more than %1 KB, not read").arg(MaxReplyBytes / 1024));
    } else if (reply->property("qv_overdue").toBool()) {
        retry(e, QStringLiteral("no whole reply within %1 s").arg(2 * timeoutMs_ / 1000));
    } else if (status == 0 && reply->error() == QNetworkReply::OperationCanceledError) {
        // The transfer time-out: the request went, no answer came.
        retry(e, QStringLiteral("no answer within %1 s").arg(timeoutMs_ / 1000.0, 0, 'g', 3));
    } else if (status == 0 || status == 429 || status >= 500 || (status >= 300 && status < 400)) {
        retry(e, status == 0 ? reply->errorString() : QStringLiteral("HTTP %1").arg(status));
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
        // The transfer time-out after the status came: what was read is part
        // of an answer, never the service's answer to read.
        retry(e, QStringLiteral("a reply cut off: nothing more came within %1 s").arg(timeoutMs_ / 1000.0, 0, 'g', 3));
    } else if (e.service == UploadService::ClubLog && status == 403) {
        outbox_.setPaused(UploadService::ClubLog, true);
        Q_EMIT paused(UploadService::ClubLog,
                      QStringLiteral("Club Log refused the account (403): uploads wait until the Club Log login changes"));
    } else {
        const QByteArray body = reply->read(MaxReplyBytes);
        const UploadOutcome o = readUploadReply(e.service, status, body, e.promptOn);
        if (!o.understood) {
            const QString type = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(QLatin1Char(';'), 0, 0);
            retry(e, QStringLiteral("HTTP %1, %2 bytes%3 that are no %4 answer")
                         .arg(status)
                         .arg(body.size())
                         .arg(type.isEmpty() ? QString() : QStringLiteral(" of ") + type)
                         .arg(QLatin1String(uploadRules(e.service).name)));
        } else {
            outbox_.remove(e.id);
            Q_EMIT answered(e, o);
        }
    }
    kick();
}

void UploadSender::retry(const OutboxEntry& e, const QString& reason)
{
    const int attempts = e.attempts + 1;
    outbox_.retryLater(e.id, attempts, nowMs() + backOffMs(attempts));
    Q_EMIT waiting(e, reason);
}

} // namespace qv
