/*
 * Makes and reads LoTW's addresses. Stored addresses use backslashes and are turned back to
 * slashes on reading; an empty address, or one naming the old host, gives way to the default. The
 * defaults carry "xxxx" and "zzzz" where the user and password go. lotwReportUrl fills these in
 * and adds the report's query items, lotwUploadUrl drops them, and the log-on and certificate
 * pages keep only scheme, host and port. queryItems and setQueryItems split and rebuild queries,
 * so each key and value is decoded once and re-encoded whole.
 */
#include "online/lotw/LoTWAddresses.h"

#include "online/uploads/OnlineSettings.h"

#include <QList>
#include <QPair>

namespace qv {

namespace {

// Part of the name of the host LoTW answered on before: addresses stored with
// it are old and give way to the defaults.
constexpr const char kFormerHostFragment[] = "p1k.arrl.org";

QString host() { return QString::fromLatin1(kLoTWHost); }

using Items = QList<QPair<QString, QString>>;

// The query of an address as decoded key and value pairs.
Items queryItems(const QUrl& url)
{
    Items items;
    // The split works on the encoded text, so a "%26" inside a value does not break it. A part
    // without "=" becomes a key with an empty value.
    const QStringList parts = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part : part.left(eq);
        const QString value = eq < 0 ? QString() : part.mid(eq + 1);
        items.append({QUrl::fromPercentEncoding(key.toUtf8()), QUrl::fromPercentEncoding(value.toUtf8())});
    }
    return items;
}

// Every key and value percent-encoded, so "+", "&", "%", "=" and blanks in a
// password reach the service as typed.
void setQueryItems(QUrl& url, const Items& items)
{
    QStringList parts;
    for (const auto& [key, value] : items)
        parts << QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(value));
    // The joined text is already fully encoded, so it is set exactly as it stands.
    url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
}

bool isPlaceholder(const QString& value, const char* which)
{
    // Case is ignored, so "XXXX" counts as a placeholder too.
    return value.compare(QLatin1String(which), Qt::CaseInsensitive) == 0;
}

void setItem(Items& items, const QString& key, const QString& value)
{
    // An existing key, matched without regard to case, keeps its place and takes the new value; a
    // new key goes at the end.
    for (auto& item : items)
        if (item.first.compare(key, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return;
        }
    items.append({key, value});
}

QUrl hostPage(const QString& address, const char* path)
{
    QUrl url(address);
    // A refused address falls back to the default host.
    if (!addressAllowed(url))
        url = QUrl(host());
    // The page is built from the parts alone, so the query with its credentials is left behind.
    QUrl page;
    page.setScheme(url.scheme());
    page.setHost(url.host());
    page.setPort(url.port());
    page.setPath(QLatin1String(path));
    return page;
}

} // namespace

QString defaultLoTWLogOnAddress() { return host() + QStringLiteral("/lotwuser/default?login=xxxx&password=zzzz"); }
QString defaultLoTWReportAddress() { return host() + QStringLiteral("/lotwuser/lotwreport.adi?login=xxxx&password=zzzz"); }
QString defaultLoTWUploadAddress() { return host() + QStringLiteral("/lotwuser/upload?login=xxxx&password=zzzz"); }

QString lotwAddressFromStore(const QString& stored, const QString& defaultAddress)
{
    QString shown = stored.trimmed();
    shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // This undoes lotwAddressForStore's backslashes. An empty text, or one naming the former host,
    // gives defaultAddress.
    if (shown.isEmpty() || shown.contains(QLatin1String(kFormerHostFragment), Qt::CaseInsensitive))
        return defaultAddress;
    return shown;
}

QString lotwAddressForStore(const QString& shown)
{
    QString stored = shown.trimmed();
    return stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QDateTime lotwDateTime(const QString& text)
{
    const QString t = text.trimmed();
    // Only the first 19 characters are read, so fractions or a zone after the seconds are ignored;
    // a bare "yyyy-MM-dd" gives midnight.
    QDateTime d = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid()) {
        const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            d = QDateTime(day, QTime(0, 0));
    }
    // The text is taken as UTC; an unreadable text stays invalid.
    if (d.isValid())
        d.setTimeSpec(Qt::UTC);
    return d;
}

QUrl lotwReportUrl(const LoTWReportQuery& q)
{
    QUrl url(q.address.trimmed());
    // Callers get an empty QUrl for an address that addressAllowed refuses.
    if (!addressAllowed(url))
        return QUrl();
    Items items = queryItems(url);
    for (auto& item : items) {
        // Only values that are exactly a placeholder are filled in; a login typed into the address
        // stays.
        if (isPlaceholder(item.second, "xxxx"))
            item.second = q.user;
        else if (isPlaceholder(item.second, "zzzz"))
            item.second = q.password;
    }
    const QString call = q.ownCall.trimmed();
    // qso_withown tells whether qso_owncall, below, is sent.
    setItem(items, QStringLiteral("qso_withown"), call.isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"));
    setItem(items, QStringLiteral("qso_query"), QStringLiteral("1"));
    setItem(items, QStringLiteral("qso_qsldetail"), QStringLiteral("yes"));
    setItem(items, QStringLiteral("qso_qsl"), QStringLiteral("yes"));
    if (q.lastQsl.isValid())
        setItem(items, QStringLiteral("qso_qslsince"), q.lastQsl.addSecs(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!call.isEmpty())
        setItem(items, QStringLiteral("qso_owncall"), call);
    setQueryItems(url, items);
    return url;
}

QUrl lotwUploadUrl(const QString& address)
{
    QUrl url(address.trimmed());
    if (!addressAllowed(url))
        return QUrl();
    Items items = queryItems(url);
    items.removeIf([](const auto& item) { return isPlaceholder(item.second, "xxxx") || isPlaceholder(item.second, "zzzz"); });
    // For example, ".../upload?login=xxxx&password=zzzz" loses its whole query, "?" included.
    if (items.isEmpty())
        url.setQuery(QString());
    else
        setQueryItems(url, items);
    return url;
}

QUrl lotwLogOnPage(const QString& address) { return hostPage(address, "/lotwuser/default"); }

QUrl lotwCertificatePage(const QString& address) { return hostPage(address, "/lotwuser/upload"); }

} // namespace qv
