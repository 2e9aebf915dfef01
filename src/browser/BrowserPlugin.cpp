// The program's browser plug-in: Qt WebEngine behind the BrowserEngine
// interface. The only code of the program that sees the browser's headers, and
// the only library that links them.
#include "mainwindow/viewers/BrowserEngine.h"

#include <QCoreApplication>
#include <QObject>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineView>

// The context Chromium's compositor shares its textures with. Qt WebEngine
// makes it itself only when it is linked into the program (before the
// application object exists); loaded later, as here, it must be made before
// the first page.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace qv {

namespace {

QOpenGLContext* browserShareContext = nullptr;

void dropBrowserShareContext()
{
    if (qt_gl_global_share_context() == browserShareContext)
        qt_gl_set_global_share_context(nullptr);
    delete browserShareContext;
    browserShareContext = nullptr;
}

// What Qt WebEngine does at the start of a program that links it, done when
// the plug-in is loaded: the shared OpenGL context (a failed one leaves the
// browser drawing in software). The pages are drawn by Qt Quick's software
// scene graph: with the OpenGL one, made this late, the frame's other windows
// were left unpainted under X once a page had shown (a closed menu stayed on
// the screen).
void prepareBrowserGraphics()
{
    if (qt_gl_global_share_context())
        return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    browserShareContext = new QOpenGLContext;
    browserShareContext->setFormat(QSurfaceFormat::defaultFormat());
    browserShareContext->create();
    qAddPostRoutine(dropBrowserShareContext);
    qt_gl_set_global_share_context(browserShareContext);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

class EngineView : public QWebEngineView, public BrowserView {
public:
    explicit EngineView(QWidget* parent) : QWebEngineView(parent)
    {
        // loadFinished comes only for the top-level document; frames inside it
        // do not send it.
        connect(page(), &QWebEnginePage::loadStarted, this, [this] {
            if (onLoadStarted)
                onLoadStarted();
        });
        connect(page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (onLoadFinished)
                onLoadFinished(ok);
        });
        connect(this, &QWebEngineView::urlChanged, this, [this](const QUrl& u) {
            if (onUrlChanged)
                onUrlChanged(u);
        });
    }
    QWidget* widget() override { return this; }
    void load(const QUrl& url) override { QWebEngineView::setUrl(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        page()->runJavaScript(script, [done = std::move(done)](const QVariant& v) {
            if (done)
                done(v);
        });
    }
    void toPlainText(std::function<void(const QString&)> done) override
    {
        page()->toPlainText([done = std::move(done)](const QString& text) {
            if (done)
                done(text);
        });
    }
};

} // namespace

class BrowserPlugin : public QObject, public BrowserEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QV_BROWSER_ENGINE_IID)
    Q_INTERFACES(qv::BrowserEngine)
public:
    BrowserPlugin() { prepareBrowserGraphics(); }
    BrowserView* makeView(QWidget* parent) override { return new EngineView(parent); }
};

} // namespace qv

#include "BrowserPlugin.moc"
