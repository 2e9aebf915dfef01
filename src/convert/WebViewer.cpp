#include "convert/WebViewer.h"

#include <QFileInfo>

namespace qv {

namespace {

WebViewerOpener& opener()
{
    static WebViewerOpener o;
    return o;
}

bool show(WebWindow window, const QUrl& url, const QString& caption)
{
    if (!opener() || !webViewerAccepts(window, url))
        return false;
    // A copy: the window may run a nested loop while another opener is installed.
    const WebViewerOpener open = opener();
    open(window, url, caption);
    return true;
}

} // namespace

bool webViewerAccepts(WebWindow window, const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // A picture may be a file on this computer (an InfoLink, a saved photo);
    // a page never is: a local page could run script with a file's rights.
    if (window == WebWindow::Picture && url.isLocalFile())
        return QFileInfo(url.toLocalFile()).isFile();
    return false;
}

bool showWebPage(const QUrl& url, const QString& caption) { return show(WebWindow::Browser, url, caption); }

bool showPicture(const QUrl& url, const QString& caption) { return show(WebWindow::Picture, url, caption); }

bool showHelpPage(const QUrl& url) { return show(WebWindow::Help, url, QString()); }

bool webViewerInstalled(WebWindow) { return static_cast<bool>(opener()); }

void setWebViewerOpener(WebViewerOpener o) { opener() = std::move(o); }

} // namespace qv
