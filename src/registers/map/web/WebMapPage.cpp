// The map page in Qt WebEngine. Only this file sees the browser's headers.
#include "registers/map/MapPage.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace qv {

namespace {
class WebMapPage : public MapPage {
public:
    explicit WebMapPage(QWidget* parent) : view_(new QWebEngineView(parent))
    {
        view_->setObjectName(QStringLiteral("WebBrowser1"));
        // loadFinished comes only for the top-level document; frames inside it
        // do not send it.
        QObject::connect(view_->page(), &QWebEnginePage::loadStarted, this, [this] { loaded_ = false; });
        QObject::connect(view_->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
            loaded_ = ok;
            if (ok && onLoaded)
                onLoaded();
            else if (!ok)
                reportFailure(QStringLiteral("load"), QStringLiteral("the map page did not load"));
        });
        QObject::connect(view_, &QObject::destroyed, this, [this] {
            view_ = nullptr;
            loaded_ = false;
        });
    }
    ~WebMapPage() override
    {
        if (view_ && !view_->parent())
            delete view_;
    }
    QWidget* widget() override { return view_; }
    void load(const QString& htmlPath) override
    {
        loaded_ = false;
        if (view_)
            view_->load(QUrl::fromLocalFile(htmlPath));
    }
    bool loaded() const override { return loaded_ && view_; }
    void calls(const MapCalls& list) override
    {
        if (list.isEmpty())
            return;
        if (!loaded()) {
            reportFailure(list.first().name, QStringLiteral("the map page is not loaded"));
            return;
        }
        view_->page()->runJavaScript(mapCallScript(list), [self = QPointer<WebMapPage>(this)](const QVariant& v) {
            if (self && !v.toString().isEmpty())
                self->reportFailure(v.toString().section(QLatin1Char(':'), 0, 0), v.toString());
        });
    }
    void evaluate(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (!loaded()) {
            if (done)
                done(QVariant());
            return;
        }
        view_->page()->runJavaScript(script, [self = QPointer<WebMapPage>(this), done](const QVariant& v) {
            if (self && done)
                done(v);
        });
    }

private:
    QWebEngineView* view_;
    bool loaded_ = false;
};
} // namespace

std::unique_ptr<MapPage> makeWebMapPage(QWidget* parent)
{
    // Chromium refuses to start sandboxed as root; other users keep the sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return std::make_unique<WebMapPage>(parent);
}

} // namespace qv
