#pragma once

#include "convert/WebViewer.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace qv {

class BrowserView;

// The program's three browser windows, one component: frmWebBrowser (a web
// page), frmHelp (a help page; its caption follows the address) and frmImage (a
// picture by its address, under the caller's caption). Each is one
// WebBrowser1 that fills the window.
class WebPageWindow : public QWidget {
    Q_OBJECT
public:
    explicit WebPageWindow(WebWindow kind, QWidget* parent = nullptr);
    ~WebPageWindow() override;

    WebWindow kind() const { return kind_; }
    // Shows the address (refused addresses are not shown). The browser and the
    // picture window take a caption given; the help window names its page.
    // Without the browser part of the program the window says so instead.
    void navigate(const QUrl& url, const QString& caption = QString());
    QUrl url() const;
    // The browser's view; nullptr when the browser part could not be loaded.
    QWidget* WebBrowser1() const;
    // The text of the page shown, delivered later (the page lives in another
    // process).
    void pageText(std::function<void(const QString&)> done) const;

    // The window's opening size in twips.
    static QSize openingTwips(WebWindow kind);
    static const char* formName(WebWindow kind);

Q_SIGNALS:
    void loadFinished(bool ok);

private:
    WebWindow kind_;
    BrowserView* view_ = nullptr;
    QUrl pending_; // the address asked for while no browser could be loaded
    QLabel* lblUnreachable_;
};

} // namespace qv
