#include "mainwindow/viewers/WebPageWindow.h"

#include "mainwindow/viewers/WebEngineStart.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace qv {

namespace {

// What sets the three windows apart.
struct WebWindowKind {
    WebWindow kind;
    const char* name;
    const char* caption;     // on load
    const char* pageCaption; // prefix of the page's address once one is shown; empty: unchanged
    int widthTwips;
    int heightTwips;
    int marginTwips;         // around the browser
};

const WebWindowKind kKinds[] = {
    {WebWindow::Browser, "frmWebBrowser", "Browse", "", 15000, 10000, 135},
    {WebWindow::Help, "frmHelp", "Quorvane online Help Pages", "Quorvane Online Help    ", 15000, 10000, 135},
    {WebWindow::Picture, "frmImage", "", "", 6000, 6000, 80},
};

const WebWindowKind& kindOf(WebWindow kind)
{
    for (const WebWindowKind& k : kKinds)
        if (k.kind == kind)
            return k;
    return kKinds[0];
}

} // namespace

const char* WebPageWindow::formName(WebWindow kind) { return kindOf(kind).name; }

QSize WebPageWindow::openingTwips(WebWindow kind)
{
    const WebWindowKind& k = kindOf(kind);
    return {k.widthTwips, k.heightTwips};
}

WebPageWindow::WebPageWindow(WebWindow kind, QWidget* parent) : QWidget(parent), kind_(kind)
{
    const WebWindowKind& k = kindOf(kind);
    setObjectName(QString::fromLatin1(k.name));
    setWindowTitle(QString::fromLatin1(k.caption));
    prepareWebEngine();
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    const int margin = qMax(2, k.marginTwips / 15);
    layout->setContentsMargins(margin, margin, margin, margin);
    // A page from the network that did not come: the browser's own error page
    // does not say why, this line does.
    lblUnreachable_ = new QLabel(this);
    lblUnreachable_->setObjectName(QStringLiteral("lblUnreachable"));
    lblUnreachable_->setWordWrap(true);
    lblUnreachable_->hide();
    layout->addWidget(lblUnreachable_);
    layout->addWidget(view_);
    connect(view_, &QWebEngineView::loadFinished, this, [this](bool ok) {
        const QUrl url = view_->url();
        const bool network = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        if (!ok && network) {
            lblUnreachable_->setText(QStringLiteral("%1 could not be reached. This page is on the Internet: it needs a "
                                                    "network connection.")
                                         .arg(url.host()));
            lblUnreachable_->show();
        } else {
            lblUnreachable_->hide();
        }
    });
    connect(view_, &QWebEngineView::loadFinished, this, &WebPageWindow::loadFinished);
    if (k.pageCaption[0] != '\0') {
        const QString prefix = QString::fromLatin1(k.pageCaption);
        connect(view_, &QWebEngineView::urlChanged, this, [this, prefix](const QUrl& url) {
            if (!url.isEmpty())
                setWindowTitle(prefix + url.toDisplayString());
        });
    }
}

WebPageWindow::~WebPageWindow() = default;

void WebPageWindow::navigate(const QUrl& url, const QString& caption)
{
    if (!webViewerAccepts(kind_, url))
        return;
    if (kind_ == WebWindow::Picture || (kind_ == WebWindow::Browser && !caption.isEmpty()))
        setWindowTitle(caption);
    view_->setUrl(url);
}

QUrl WebPageWindow::url() const { return view_->url(); }

void WebPageWindow::pageText(std::function<void(const QString&)> done) const
{
    view_->page()->toPlainText([done = std::move(done)](const QString& text) { done(text); });
}

} // namespace qv
