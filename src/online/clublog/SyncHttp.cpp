/*
 * Sends HTTP GET and POST requests that are either waited for in a nested event loop
 * (SyncHttp::get and post, through run) or answered later through a callback (askHttp). Both paths
 * check the address first, build the request the same way, cap the reply's length and stop it
 * after timeoutMs. Each then turns the ended reply into a SyncReply with syncHttpReadReply. Error
 * texts name addresses only through addressForMessages, so a query that holds credentials stays
 * out of them.
 */
#include "online/clublog/SyncHttp.h"

#include "online/ReplyCap.h"
#include "online/uploads/OnlineSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qv {

namespace {

QNetworkRequest syncHttpRequest(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(url);
    // Redirects are followed only when they keep or raise security; a redirect from HTTPS to plain
    // HTTP is not followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return request;
}

// What a reply that has ended (or was given up) brought back.
SyncReply syncHttpReadReply(const SyncHttp& h, QNetworkReply* reply, const QUrl& url)
{
    SyncReply r;
    // The cap is checked first, so a reply cut off for length is reported as too long whether or
    // not it also counts as finished. With the default 4 * 1024 * 1024 bytes the text says "4096
    // KB".
    if (replyPastCap(reply)) {
        r.error = QStringLiteral("the reply was longer than ") + QString::number(h.maxBytes / 1024)
            + QStringLiteral(" KB and was cut off");
        reply->abort();
    } else if (!reply->isFinished()) {
        r.error = QStringLiteral("no reply within ") + QString::number(h.timeoutMs / 1000) + QStringLiteral(" s");
        reply->abort();
    } else {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Any HTTP status counts as an answer, 404 and 500 included. Status 0 means no HTTP reply
        // came, only a network error.
        if (r.status > 0) {
            r.answered = true;
            r.body = reply->readAll();
        } else {
            // Qt may name the whole address, query and all, in its text.
            r.error = reply->errorString().replace(url.toString(), addressForMessages(url));
        }
    }
    return r;
}

SyncReply run(const SyncHttp& h, const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
              const QByteArray* body)
{
    SyncReply r;
    if (!addressAllowed(url)) {
        r.error = QStringLiteral("address refused (HTTPS only): ") + addressForMessages(url);
        return r;
    }
    QNetworkAccessManager manager;
    const QNetworkRequest request = syncHttpRequest(url, headers);
    // A body pointer chooses POST; get passes nullptr.
    QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
    // A reply longer than allowed ends at once, given up.
    capReply(reply, h.maxBytes);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(h.timeoutMs);
    // Returns on whichever comes first, the reply's finished or the timer. Operator input stays
    // queued until then.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const SyncReply answer = syncHttpReadReply(h, reply, url);
    reply->deleteLater();
    return answer;
}

} // namespace

SyncReply SyncHttp::get(const QUrl& url) const { return run(*this, url, {}, nullptr); }

SyncReply SyncHttp::post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                         const QByteArray& body) const
{
    return run(*this, url, headers, &body);
}

void askHttp(QObject* owner, const SyncHttp& limits, const QUrl& url, std::function<void(const SyncReply&)> done)
{
    if (!addressAllowed(url)) {
        SyncReply r;
        r.error = QStringLiteral("address refused (HTTPS only): ") + addressForMessages(url);
        // Even a refused address is reported through the event loop, so done never runs before
        // askHttp returns, just as on the network path.
        QTimer::singleShot(0, owner, [done, r] { done(r); });
        return;
    }
    // One manager per owner is made on first use and found again by its object name on later
    // calls.
    auto* manager = owner->findChild<QNetworkAccessManager*>(QStringLiteral("qv_askHttp"), Qt::FindDirectChildrenOnly);
    if (!manager) {
        manager = new QNetworkAccessManager(owner);
        manager->setObjectName(QStringLiteral("qv_askHttp"));
    }
    QNetworkReply* reply = manager->get(syncHttpRequest(url, {}));
    // Given up after the time allowed, or once longer than allowed.
    capReply(reply, limits.maxBytes);
    // The timer has reply as its context, so it does not fire once the reply is deleted. The flag
    // separates a timeout abort from an abort for length.
    QTimer::singleShot(limits.timeoutMs, reply, [reply] {
        reply->setProperty("qv_given_up", true);
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, owner, [limits, reply, url, done] {
        // deleteLater only marks the reply, so it is still readable for the rest of this handler.
        reply->deleteLater();
        SyncReply r;
        if (reply->property("qv_given_up").toBool())
            r.error = QStringLiteral("no reply within ") + QString::number(limits.timeoutMs / 1000) + QStringLiteral(" s");
        else
            r = syncHttpReadReply(limits, reply, url);
        done(r);
    });
}

QString addressForMessages(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

} // namespace qv
