/*
 * Asks the Club Log web service which entity number a callsign had at a given date and time.
 * ClubLogService::fromSettings reads the address and key. clubLogEntityUrl builds the query, and
 * NetworkHttpGetter fetches it by blocking in a local event loop until the reply finishes or the
 * time-out fires. GetClubLogEntity reads the body as a number, keeps it only within 0..900, and
 * answers 0 for every failure.
 */
#include "callsign/ClubLogEntityQuery.h"

#include "settings/SettingsSecrets.h"
#include "settings/SettingsStore.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <cmath>

namespace qv {

namespace {

// True only for exactly four digits making an hour below 24 and a minute below 60: "2359" passes,
// while "2400" and "930" fail.
bool validHHMM(const QString& t)
{
    if (t.size() != 4)
        return false;
    for (QChar c : t) {
        if (!c.isDigit())
            return false;
    }
    return t.left(2).toInt() < 24 && t.right(2).toInt() < 60;
}

} // namespace

ClubLogService ClubLogService::fromSettings()
{
    ClubLogService service;
    // "//" starts a remark in the settings file, so the address is kept with "\".
    QString url = GetINIValue(QStringLiteral("ClublogDXCCURL"), QStringLiteral("USER")).trimmed();
    url.replace(QLatin1Char('\\'), QLatin1Char('/'));
    service.dxccUrl = QUrl(url.isEmpty() ? defaultDxccUrl() : url);
    service.apiKey = clubLogApiKey();
    return service;
}

std::optional<QByteArray> NetworkHttpGetter::get(const QUrl& url)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop returns on whichever comes first, the reply's finished signal or the single-shot
    // timer; a reply not finished by then is aborted below and yields no body.
    timer.start(timeoutMs_);
    loop.exec();
    std::optional<QByteArray> body;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    else
        reply->abort();
    reply->deleteLater();
    return body;
}

QUrl clubLogEntityUrl(const ClubLogService& service, const QString& callsign, const QDate& qsoDate,
                      const QString& startTime)
{
    const bool timeOk = validHHMM(startTime);
    QUrl url = service.dxccUrl;
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("call"), callsign.trimmed());
    q.addQueryItem(QStringLiteral("api"), service.apiKey);
    q.addQueryItem(QStringLiteral("year"), QString::number(qsoDate.year()));
    q.addQueryItem(QStringLiteral("month"), QString::number(qsoDate.month()));
    q.addQueryItem(QStringLiteral("day"), QString::number(qsoDate.day()));
    // A start time that is not valid HHMM sends hour and minute "00", so the query is for midnight
    // of the QSO date.
    q.addQueryItem(QStringLiteral("hour"), timeOk ? startTime.left(2) : QStringLiteral("00"));
    q.addQueryItem(QStringLiteral("minute"), timeOk ? startTime.right(2) : QStringLiteral("00"));
    // Percent-encode everything that is not plainly safe in a query value.
    QString encoded;
    // Each value is rebuilt with toPercentEncoding, so characters such as "+", "&" or "/" in the
    // call or key reach the server encoded instead of splitting the query; StrictMode keeps that
    // text as given.
    for (const auto& item : q.queryItems(QUrl::FullyDecoded)) {
        if (!encoded.isEmpty())
            encoded += QLatin1Char('&');
        encoded += item.first + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

int GetClubLogEntity(const QString& callsign, const QDate& qsoDate, const QString& startTime)
{
    const ClubLogService service = ClubLogService::fromSettings();
    // Nothing is sent for an invalid date, an empty key or an unreadable address, nor below for
    // any scheme other than http or https.
    if (!qsoDate.isValid() || service.apiKey.isEmpty() || !service.dxccUrl.isValid())
        return 0;
    const QString scheme = service.dxccUrl.scheme();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return 0;
    NetworkHttpGetter network;
    const std::optional<QByteArray> body = network.get(clubLogEntityUrl(service, callsign, qsoDate, startTime));
    if (!body)
        return 0;
    bool ok = false;
    // The trimmed body is read as a decimal number, so "223\n" gives 223 and "223.6" rounds to
    // 224; text that is not a number, or a non-finite value, gives 0.
    const double value = QString::fromUtf8(*body).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0;
    const long long entity = std::llround(value);
    // A reply outside 0..900, such as -1 or 901, answers 0 like a failure.
    return (entity <= 900 && entity >= 0) ? int(entity) : 0;
}

} // namespace qv
