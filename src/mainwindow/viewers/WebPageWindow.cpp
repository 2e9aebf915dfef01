/*
 * One widget class serves all three browser windows. A table keyed by WebWindow gives each window
 * its object name, captions, opening size and margin. The constructor asks browserEngine for a
 * view; when none can be made, a label shows the reason and navigate only remembers the address.
 * When a view exists, its load and address callbacks keep the label and, for the help window, the
 * title in step, and loadFinished is passed on.
 */
#include "mainwindow/viewers/WebPageWindow.h"

#include "mainwindow/viewers/BrowserEngine.h"

#include <QLabel>
#include <QVBoxLayout>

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
    // An unknown kind falls back to the browser's entry rather than failing.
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
    auto* layout = new QVBoxLayout(this);
    // Twips become pixels at 15 per pixel, with a floor of 2: 135 gives 9 and 80 gives 5.
    const int margin = qMax(2, k.marginTwips / 15);
    layout->setContentsMargins(margin, margin, margin, margin);
    // A page from the network that did not come: the browser's own error page
    // does not say why, this line does. It also tells a missing browser part.
    lblUnreachable_ = new QLabel(this);
    lblUnreachable_->setObjectName(QStringLiteral("lblUnreachable"));
    lblUnreachable_->setWordWrap(true);
    lblUnreachable_->hide();
    layout->addWidget(lblUnreachable_);
    QString why;
    BrowserEngine* engine = browserEngine(&why);
    if (!engine) {
        lblUnreachable_->setText(why);
        lblUnreachable_->show();
        layout->addStretch(1);
        return;
    }
    view_ = engine->makeView(this);
    view_->widget()->setObjectName(QStringLiteral("WebBrowser1"));
    layout->addWidget(view_->widget());
    // The label is settled before loadFinished is emitted, so a receiver already sees the window's
    // message in place.
    view_->onLoadFinished = [this](bool ok) {
        const QUrl url = view_->url();
        // The label appears only for a failed http or https load; a failed load of any other
        // scheme hides it, as does any success.
        const bool network = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
        if (!ok && network) {
            lblUnreachable_->setText(QStringLiteral("%1 could not be reached. This page is on the Internet: it needs a "
                                                    "network connection.")
                                         .arg(url.host()));
            lblUnreachable_->show();
        } else {
            lblUnreachable_->hide();
        }
        Q_EMIT loadFinished(ok);
    };
    // Only the help window has a page prefix, so only its title follows the address. The other two
    // keep the title set by the constructor or by navigate.
    if (k.pageCaption[0] != '\0') {
        const QString prefix = QString::fromLatin1(k.pageCaption);
        view_->onUrlChanged = [this, prefix](const QUrl& url) {
            // An empty address leaves the last title in place.
            if (!url.isEmpty())
                setWindowTitle(prefix + url.toDisplayString());
        };
    }
}

WebPageWindow::~WebPageWindow() = default;

QWidget* WebPageWindow::WebBrowser1() const { return view_ ? view_->widget() : nullptr; }

void WebPageWindow::navigate(const QUrl& url, const QString& caption)
{
    // A refused address changes nothing, neither the title nor the pending address.
    if (!webViewerAccepts(kind_, url))
        return;
    // The help window never takes the caller's caption. The browser takes it only when it is
    // non-empty, and the picture window takes it even when it is empty.
    if (kind_ == WebWindow::Picture || (kind_ == WebWindow::Browser && !caption.isEmpty()))
        setWindowTitle(caption);
    if (view_)
        view_->load(url);
    else
        pending_ = url;
}

// Without a view, the last address handed to navigate is reported, so a caller sees what was asked
// for.
QUrl WebPageWindow::url() const { return view_ ? view_->url() : pending_; }

void WebPageWindow::pageText(std::function<void(const QString&)> done) const
{
    if (!view_) {
        // What the window shows instead of the page.
        done(lblUnreachable_->text());
        return;
    }
    view_->toPlainText(std::move(done));
}

} // namespace qv
