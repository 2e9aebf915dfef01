/*
 * Builds https addresses for callbook and QSL-manager lookups. withPath assembles the scheme, host
 * and path for the fixed pages; the pages for a given call first percent-encode the trimmed
 * callsign.
 */
#include "convert/WebLookups.h"

#include <QUrlQuery>

namespace qv {

namespace {
QUrl withPath(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(path, QUrl::DecodedMode);
    return url;
}
} // namespace

QUrl callbookPageUrl(const QString& service, const QString& callsign)
{
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return withPath(QStringLiteral("www.qrz.com"), QStringLiteral("/db/"));
    // A "/" of a portable call is part of the call, not of the path.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(call));
    QUrl url;
    // The service name is compared ignoring case, so "qrzcq" picks QRZCQ; an unknown name falls to
    // QRZ.
    if (service.compare(QLatin1String("QRZCQ"), Qt::CaseInsensitive) == 0)
        url = QUrl(QStringLiteral("https://www.qrzcq.com/call/") + segment);
    else if (service.compare(QLatin1String("HamCall"), Qt::CaseInsensitive) == 0)
        url = QUrl(QStringLiteral("https://hamcall.net/call/") + segment);
    else
        url = QUrl(QStringLiteral("https://www.qrz.com/db/") + segment);
    return url;
}

QUrl managerPageUrl(const QString& callsign)
{
    const QString call = callsign.trimmed();
    if (call.isEmpty())
        return withPath(QStringLiteral("www.hamcall.net"), QStringLiteral("/manager/"));
    // The query carries the call plus the fixed items s=n and src.
    QUrl url = withPath(QStringLiteral("www.hamcall.net"), QStringLiteral("/manager/man_result.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("call"), QString::fromLatin1(QUrl::toPercentEncoding(call)));
    query.addQueryItem(QStringLiteral("s"), QStringLiteral("n"));
    query.addQueryItem(QStringLiteral("src"), QStringLiteral("Quorvane"));
    url.setQuery(query);
    return url;
}

} // namespace qv
