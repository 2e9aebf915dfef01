// The map page in the embedded browser, reached through the program's browser
// plug-in (loaded the first time a map opens).
#include "registers/map/MapPage.h"

#include "mainwindow/viewers/BrowserEngine.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace qv {

namespace {
class WebMapPage : public MapPage {
public:
    explicit WebMapPage(QWidget* parent, BrowserEngine& engine) : browser_(engine.makeView(parent))
    {
        view_ = browser_->widget();
        view_->setObjectName(QStringLiteral("WebBrowser1"));
        browser_->onLoadStarted = [this] { loaded_ = false; };
        browser_->onLoadFinished = [this](bool ok) {
            loaded_ = ok;
            if (ok && onLoaded)
                onLoaded();
            else if (!ok)
                reportFailure(QStringLiteral("load"), QStringLiteral("the map page did not load"));
        };
        QObject::connect(view_, &QObject::destroyed, this, [this] {
            view_ = nullptr;
            browser_ = nullptr;
            loaded_ = false;
        });
    }
    ~WebMapPage() override
    {
        if (view_) {
            // The view outlives the page only inside a window; its hooks
            // must not reach this object any more.
            browser_->onLoadStarted = nullptr;
            browser_->onLoadFinished = nullptr;
            if (!view_->parent())
                delete view_;
        }
    }
    QWidget* widget() override { return view_; }
    void load(const QString& htmlPath) override
    {
        loaded_ = false;
        if (browser_)
            browser_->load(QUrl::fromLocalFile(htmlPath));
    }
    bool loaded() const override { return loaded_ && browser_; }
    void calls(const MapCalls& list) override
    {
        if (list.isEmpty())
            return;
        if (!loaded()) {
            reportFailure(list.first().name, QStringLiteral("the map page is not loaded"));
            return;
        }
        browser_->runJavaScript(mapCallScript(list), [self = QPointer<WebMapPage>(this)](const QVariant& v) {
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
        browser_->runJavaScript(script, [self = QPointer<WebMapPage>(this), done](const QVariant& v) {
            if (self && done)
                done(v);
        });
    }

private:
    BrowserView* browser_;
    QWidget* view_;
    bool loaded_ = false;
};

// Without the browser part: the map's place says why in words, and every load
// and call is reported as failed (the map window writes it into its caption).
class MissingMapPage : public MapPage {
public:
    MissingMapPage(QWidget* parent, const QString& why) : why_(why), label_(new QLabel(why, parent))
    {
        label_->setObjectName(QStringLiteral("lblNoBrowser"));
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignCenter);
        QObject::connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
    }
    ~MissingMapPage() override
    {
        if (label_ && !label_->parent())
            delete label_;
    }
    QWidget* widget() override { return label_; }
    void load(const QString&) override
    {
        // Told once the caller has wired its failure report.
        QTimer::singleShot(0, this, [this] { reportFailure(QStringLiteral("load"), why_); });
    }
    bool loaded() const override { return false; }
    void calls(const MapCalls& list) override
    {
        if (!list.isEmpty())
            reportFailure(list.first().name, why_);
    }
    void evaluate(const QString&, std::function<void(const QVariant&)> done) override
    {
        if (done)
            done(QVariant());
    }

private:
    QString why_;
    QLabel* label_;
};
} // namespace

std::unique_ptr<MapPage> makeWebMapPage(QWidget* parent)
{
    QString why;
    if (BrowserEngine* engine = browserEngine(&why))
        return std::make_unique<WebMapPage>(parent, *engine);
    return std::make_unique<MissingMapPage>(parent, why);
}

} // namespace qv
