/*
 * Opens a web callbook service's page for a callsign, in the program's browser window or in the
 * desktop's browser. webCallbookSubject chooses the callsign (the one given, else the entry
 * window's boxes), webCallbookPage builds the page's caption and address, and usable reports an
 * address that cannot be opened. The three entry points differ in which browser they use and where
 * the callsign comes from.
 */
#include "online/ui/WebCallbookLookup.h"

#include "convert/SystemLaunch.h"
#include "convert/WebViewer.h"
#include "online/callbooks/WebCallbook.h"
#include "platform/Prompter.h"

namespace qv {

namespace {

// Accepts a page only if its address is valid and not empty; otherwise it reports this in a
// message box titled with the page's caption.
bool usable(const WebCallbookPage& page)
{
    if (page.address.isValid() && !page.address.isEmpty())
        return true;
    Prompter::instance().message(QStringLiteral("Error 5   No usable address for this callbook page in the settings"),
                                 page.caption);
    return false;
}

// The program's own browser window, under the page's caption. Where the program
// runs without its browser window the desktop's browser takes the page.
bool showInBrowserWindow(const WebCallbookPage& page, QWidget* owner)
{
    if (!usable(page))
        return false;
    // Without the browser window, the desktop's browser takes the page, and the look-up counts as
    // shown.
    if (!webViewerInstalled(WebWindow::Browser)) {
        ShellOpen(owner, page.address.toString(QUrl::FullyEncoded));
        return true;
    }
    if (showWebPage(page.address, page.caption))
        return true;
    Prompter::instance().message(QStringLiteral("Error 5   The browser window does not show this address: ")
                                     + page.address.toDisplayString(QUrl::RemoveQuery),
                                 page.caption);
    return false;
}

} // namespace

void WebCallbookLookup(const QString& service, QString& callsign, const WebLookupPlace& place)
{
    const QString call = webCallbookSubject(service, callsign, place.entryCall, place.searchBox);
    // The callsign is cleared at once, so each early return, and a page that fails to show, leaves
    // it empty.
    callsign.clear();
    if (call.isEmpty())
        return;
    const WebCallbookPage page = webCallbookPage(service, call);
    if (page.caption.isEmpty())
        return; // a service the program has no page of
    if (showInBrowserWindow(page, place.owner))
        callsign = page.address.toString(QUrl::FullyEncoded);
}

void webCallbookKeyLookup(const QString& service, const QString& callsign, bool defaultBrowser,
                          const WebLookupPlace& place)
{
    QString call = callsign;
    if (!defaultBrowser) {
        WebCallbookLookup(service, call, place);
        return;
    }
    // With the default browser, the program's browser window is skipped, and a service without a
    // page gives no message.
    call = webCallbookSubject(service, call, place.entryCall, place.searchBox);
    if (call.isEmpty())
        return;
    const WebCallbookPage page = webCallbookPage(service, call);
    if (!page.caption.isEmpty() && usable(page))
        ShellOpen(place.owner, page.address.toString(QUrl::FullyEncoded));
}

void webCallbookMenuEntry(const QString& service, bool defaultBrowser, const WebLookupPlace& place)
{
    if (!defaultBrowser) {
        QString call;
        WebCallbookLookup(service, call, place);
        return;
    }
    // "Use Default Browser": the desktop's browser, with the callsign box as typed
    // (CalLook's cleaned).
    const bool calLook = service.compare(QLatin1String("CalLook"), Qt::CaseInsensitive) == 0;
    // The search box is not used here: an empty callsign box still goes to webCallbookPage, and
    // usable reports the result.
    const QString call = calLook ? webCallbookCall(service, place.entryCall) : place.entryCall;
    const WebCallbookPage page = webCallbookPage(service, call);
    if (usable(page))
        ShellOpen(place.owner, page.address.toString(QUrl::FullyEncoded));
}

} // namespace qv
