#include "online/clublog/SyncHttp.h"

#include "online/uploads/OnlineSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace qv {

namespace {

SyncReply run(const SyncHttp& h, const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
              const QByteArray* body)
{
    SyncReply r;
    if (!addressAllowed(url)) {
        r.error = QStringLiteral("address refused (HTTPS only): ") + addressForMessages(url);
        return r;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool tooLong = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        if (received > h.maxBytes) {
            tooLong = true;
            loop.quit();
        }
    });
    timer.start(h.timeoutMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLong) {
        r.error = QStringLiteral("the reply was longer than ") + QString::number(h.maxBytes / 1024)
            + QStringLiteral(" KB and was cut off");
        reply->abort();
    } else if (!reply->isFinished()) {
        r.error = QStringLiteral("no reply within ") + QString::number(h.timeoutMs / 1000) + QStringLiteral(" s");
        reply->abort();
    } else {
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (r.status > 0) {
            r.answered = true;
            r.body = reply->readAll();
        } else {
            // Qt may name the whole address, query and all, in its text.
            r.error = reply->errorString().replace(url.toString(), addressForMessages(url));
        }
    }
    reply->deleteLater();
    return r;
}

} // namespace

SyncReply SyncHttp::get(const QUrl& url) const { return run(*this, url, {}, nullptr); }

SyncReply SyncHttp::post(const QUrl& url, const QList<QPair<QByteArray, QByteArray>>& headers,
                         const QByteArray& body) const
{
    return run(*this, url, headers, &body);
}

QString addressForMessages(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString();
}

} // namespace qv
