#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace qv {

// The program's own browser windows as every subsystem reaches them: frmWebBrowser
// (a web page), frmImage (a picture by its address, under the caller's caption)
// and frmHelp (a page of the help site). The windows belong to the main-window
// subsystem, which installs the openers at start; lower layers call the
// functions below and need no browser header.

enum class WebWindow { Browser, Picture, Help };

// True for the addresses the browser windows show: http and https with a host,
// and for pictures also a local file. javascript:, data:, file: pages and the
// like are refused.
bool webViewerAccepts(WebWindow window, const QUrl& url);

// Shows the page in frmWebBrowser (one window, reused), under the caption given
// (empty: the window's own, "Browse"). False when the address is refused or no
// browser window is installed: the caller then tells the operator or falls back
// to the desktop's browser.
bool showWebPage(const QUrl& url, const QString& caption = QString());

// Shows the picture at the address in frmImage with the given caption.
bool showPicture(const QUrl& url, const QString& caption);

// Shows a help page in frmHelp.
bool showHelpPage(const QUrl& url);

// Whether an opener is installed for the window (a caller may grey the command
// that would use it).
bool webViewerInstalled(WebWindow window);

using WebViewerOpener = std::function<void(WebWindow window, const QUrl& url, const QString& caption)>;
// Installs the windows' opener; an empty one removes it.
void setWebViewerOpener(WebViewerOpener opener);

} // namespace qv
