#include "online/ui/WebCallbookLookup.h"

#include "convert/SystemLaunch.h"
#include "online/callbooks/WebCallbook.h"
#include "platform/Prompter.h"

namespace qv {

namespace {

bool openPage(const WebCallbookPage& page, QWidget* owner)
{
    if (!page.address.isValid() || page.address.isEmpty()) {
        Prompter::instance().message(QStringLiteral("Error 5   No usable address for this callbook page in the settings"),
                                     page.caption);
        return false;
    }
    ShellOpen(owner, page.address.toString(QUrl::FullyEncoded));
    return true;
}

} // namespace

void WebCallbookLookup(const QString& service, QString& callsign, const WebLookupPlace& place)
{
    const QString call = webCallbookSubject(service, callsign, place.entryCall, place.searchBox);
    callsign.clear();
    if (call.isEmpty())
        return;
    const WebCallbookPage page = webCallbookPage(service, call);
    if (page.caption.isEmpty())
        return; // a service the program has no page of
    if (openPage(page, place.owner))
        callsign = page.address.toString(QUrl::FullyEncoded);
}

void webCallbookMenuEntry(const QString& service, bool defaultBrowser, const WebLookupPlace& place)
{
    if (!defaultBrowser) {
        QString call;
        WebCallbookLookup(service, call, place);
        return;
    }
    const bool calLook = service.compare(QLatin1String("CalLook"), Qt::CaseInsensitive) == 0;
    const QString call = calLook ? webCallbookCall(service, place.entryCall) : place.entryCall;
    openPage(webCallbookPage(service, call), place.owner);
}

} // namespace qv
