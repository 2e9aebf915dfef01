/*
 * Turns a callbook service name and a callsign into the caption and address of that callsign's
 * page on the service's web site. serviceOf maps the name to one known service; case and
 * surrounding spaces are ignored. hostKey picks that service's host setting. webCallbookSubject
 * chooses which callsign to look up, and webCallbookCall cleans it. webCallbookPage then joins the
 * percent-encoded callsign to the host under the service's own path. An unknown name gives an
 * empty caption and an empty address.
 */
#include "online/callbooks/WebCallbook.h"

#include "online/uploads/OnlineSettings.h"

namespace qv {

namespace {

enum class Service { QRZ, HamCall, QRZCQ, Dovelin, CalLook, Unknown };

Service serviceOf(const QString& key)
{
    const QString k = key.trimmed();
    // The whole trimmed key must match, so "QRZ" never matches "QRZCQ" and the order of the tests
    // does not matter.
    auto is = [&k](const char* name) { return k.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("QRZ"))
        return Service::QRZ;
    if (is("HamCall"))
        return Service::HamCall;
    if (is("QRZCQ"))
        return Service::QRZCQ;
    // "Manager" is a second name for the same service, so both names reach the same host and path.
    if (is("Dovelin") || is("Manager"))
        return Service::Dovelin;
    if (is("CalLook"))
        return Service::CalLook;
    return Service::Unknown;
}

const OnlineKey* hostKey(Service s)
{
    switch (s) {
    case Service::QRZ:
        return &onlinekeys::QrzWebUrl;
    case Service::HamCall:
        return &onlinekeys::HamCallWebUrl;
    case Service::QRZCQ:
        return &onlinekeys::QrzCqWebUrl;
    case Service::Dovelin:
        return &onlinekeys::DovelinWebUrl;
    case Service::CalLook:
        return &onlinekeys::CalLookWebUrl;
    case Service::Unknown:
        break;
    }
    // Unknown has no host setting. The null result leaves webCallbookPage with an empty base
    // unless a host is passed in.
    return nullptr;
}

QString segment(const QString& call)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(call));
}

} // namespace

QString webCallbookCall(const QString& service, const QString& callsign)
{
    // The added space makes the suffixes match only before a space or at the end: "DL1AB/P"
    // becomes "DL1AB/P " and loses "/P ", while "DL1AB/MM " holds no "/M " and stays whole.
    QString c = callsign + QLatin1Char(' ');
    c.remove(QLatin1String("/M "), Qt::CaseInsensitive);
    c.remove(QLatin1String("/P "), Qt::CaseInsensitive);
    c = c.trimmed();
    if (serviceOf(service) == Service::CalLook) {
        // CalLook keeps only what comes before the first slash, so "W1AW/4" becomes "W1AW".
        const qsizetype slash = c.indexOf(QLatin1Char('/'));
        if (slash >= 0)
            c = c.left(slash);
    }
    return c;
}

QString webCallbookSubject(const QString& service, const QString& given, const QString& entryCall,
                           const QString& searchBox)
{
    // A given callsign shorter than 3 characters after trimming counts as none; "K1", for example,
    // falls through to the entry window's callsign.
    QString call = given.trimmed().size() < 3 ? QString() : given;
    if (call.isEmpty())
        call = entryCall.trimmed();
    if (call.isEmpty() && searchBox.trimmed().size() > 2)
        call = searchBox.trimmed();
    return webCallbookCall(service, call);
}

WebCallbookPage webCallbookPage(const QString& service, const QString& call, const QUrl& host)
{
    WebCallbookPage page;
    const Service s = serviceOf(service);
    const OnlineKey* key = hostKey(s);
    const QUrl base = !host.isEmpty() ? host : key ? onlineAddress(*key) : QUrl();
    // The base goes in as encoded bytes and is joined byte-wise, so the escapes from segment stay
    // as they are: "A/B" goes out as "A%2FB", not as a path step.
    const QByteArray root = base.toEncoded();
    switch (s) {
    case Service::QRZ:
        page.caption = QStringLiteral("QRZ lookup for: ") + call;
        page.address = QUrl::fromEncoded(root + "/db/" + segment(call).toLatin1());
        break;
    case Service::HamCall:
        page.caption = QStringLiteral("HamCall lookup for: ") + call;
        page.address = QUrl::fromEncoded(root + "/call/" + segment(call).toLatin1());
        break;
    case Service::QRZCQ:
        page.caption = QStringLiteral("QRZCQ lookup for: ") + call;
        page.address = QUrl::fromEncoded(root + "/call/" + segment(call).toLatin1());
        break;
    case Service::Dovelin:
        page.caption = QStringLiteral("Dovelin Manager lookup for: ") + call;
        page.address = QUrl::fromEncoded(root + "/manager/man_result.php?call=" + segment(call).toLatin1()
                                         + "&s=n&src=Quorvane");
        break;
    case Service::CalLook:
        page.caption = QStringLiteral("CalLook FCC (") + base.host() + QStringLiteral(") lookup for: ") + call;
        page.address = QUrl::fromEncoded(root + '/' + segment(call).toLatin1() + "/text");
        // CalLook is the only service that clears silent.
        page.silent = false;
        break;
    case Service::Unknown:
        // No page of ours: the callsign alone is no address a browser is sent to.
        break;
    }
    // Without this, an empty base would leave a host-less address such as "/db/CALL".
    if (base.isEmpty())
        page.address = QUrl();
    return page;
}

} // namespace qv
