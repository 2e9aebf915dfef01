#pragma once

// The embedded browser (Qt WebEngine) as the program reaches it. The engine
// brings Chromium and, through it, an OpenGL context with Mesa's software
// renderer: tens of megabytes that only the map and the browser windows need.
// It therefore lives in a plug-in of the program (libquorvane_browser.so, built
// beside the executable), loaded the first time such a window opens; the
// executable and its libraries never link it. This header is the whole contract
// between the two: header-only, so the plug-in needs nothing of the program.

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>

class QWidget;

namespace qv {

// One page of the browser in its view. The view is a widget owned by the parent
// given to BrowserEngine::makeView; deleting it deletes this object too.
class BrowserView {
public:
    virtual ~BrowserView() = default;

    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual QUrl url() const = 0;
    // The script's value, delivered later (the page lives in another process).
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
    // The text of the page shown, delivered later.
    virtual void toPlainText(std::function<void(const QString&)> done) = 0;

    // Set by the window that holds the view; the top-level document only.
    std::function<void()> onLoadStarted;
    std::function<void(bool ok)> onLoadFinished;
    std::function<void(const QUrl& url)> onUrlChanged;
};

// What the plug-in offers.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    virtual BrowserView* makeView(QWidget* parent) = 0;
};

// The file name of the plug-in.
inline constexpr const char* kBrowserPluginFile = "libquorvane_browser.so";

// The engine, loaded on the first call (the later calls reuse it). Looks beside
// the executable first, then in the build's own folder (a test or benchmark
// program, or an executable run from the build tree). nullptr when it cannot be
// loaded: *why then says so in words an operator can act on.
BrowserEngine* browserEngine(QString* why = nullptr);

// Whether the engine has been loaded into this process.
bool browserEngineLoaded();

// The folder to look in instead of the default places: the installed program
// without its plug-in, as a test makes it. Empty restores the default.
void setBrowserPluginFolder(const QString& folder);

} // namespace qv

#define QV_BROWSER_ENGINE_IID "org.quorvane.BrowserEngine/1.0"
Q_DECLARE_INTERFACE(qv::BrowserEngine, QV_BROWSER_ENGINE_IID)
