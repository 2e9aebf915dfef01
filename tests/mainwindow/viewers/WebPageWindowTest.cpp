// The browser windows: which addresses they take, and a page and a picture
// loaded from a web site on loopback, read back as the operator sees them.
#include "convert/WebViewer.h"
#include "mainwindow/viewers/WebPageWindow.h"
#include "support/ScriptedPeer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace qv {
namespace {

// Root folder the loopback site serves; card.png is also copied from here into a temporary folder.
const QString kSiteData = QStringLiteral(QV_TEST_DATA_DIR);

// The loopback site serving this folder's data, with its request log.
struct LoopbackSite {
    QTemporaryDir dir;
    test::ScriptedPeer peer;
    // Built from dir, which is declared first and so already exists when this member is set.
    QString log = dir.filePath(QStringLiteral("requests.txt"));

    // Runs web_site.py over the shared data folder, with every request logged to log. It returns
    // false if the peer does not start.
    bool start()
    {
        return peer.start({QStringLiteral(QV_TESTS_DIR "/support/web_site.py"), QStringLiteral("--root"), kSiteData,
                           QStringLiteral("--log"), log});
    }
    QUrl url(const QString& path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(peer.port()).arg(path));
    }
    // The log as it stands now, or empty when the server has not written it yet.
    QString requests() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The page's text once it holds the expected words (the page lives in another
// process, so its text comes later).
QString waitForText(const WebPageWindow& window, const QString& expected)
{
    QString text;
    (void)QTest::qWaitFor([&] {   // the caller checks the text
        // pageText answers through a callback, so each round asks again and waits 100 ms before
        // checking. After 60 seconds the last text is returned as it is.
        window.pageText([&text](const QString& t) { text = t; });
        QTest::qWait(100);
        return text.contains(expected);
    }, 60000);
    return text;
}

// One row of the address table: the window kind, the address, and whether that kind accepts it.
struct AddressCase {
    WebWindow window;
    const char* address;
    bool shown;
};

TEST(WebViewerAddresses, OnlyWebAddressesAndLocalPicturesAreShown)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(QFile::copy(kSiteData + QStringLiteral("/card.png"), picture));
    const QString pictureUrl = QUrl::fromLocalFile(picture).toString();
    const QString missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))).toString();
    const AddressCase cases[] = {
        {WebWindow::Browser, "https://www.qrz.com/db/G3ABC", true},
        {WebWindow::Browser, "http://127.0.0.1:8080/page.html", true},
        {WebWindow::Help, "https://www.quorvane.org/help/default.aspx", true},
        {WebWindow::Browser, "javascript:alert(1)", false},
        {WebWindow::Browser, "data:text/html,<b>x</b>", false},
        {WebWindow::Browser, "ftp://127.0.0.1/x", false},
        {WebWindow::Browser, "http://", false},
        {WebWindow::Browser, "", false},
        {WebWindow::Picture, "javascript:alert(1)", false},
        {WebWindow::Picture, "https://example.org/photo.jpg", true},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(webViewerAccepts(c.window, QUrl(QString::fromLatin1(c.address))), c.shown) << c.address;
    // A local file: a picture, never a page.
    EXPECT_TRUE(webViewerAccepts(WebWindow::Picture, QUrl(pictureUrl)));
    EXPECT_FALSE(webViewerAccepts(WebWindow::Browser, QUrl(pictureUrl)));
    EXPECT_FALSE(webViewerAccepts(WebWindow::Help, QUrl(pictureUrl)));
    EXPECT_FALSE(webViewerAccepts(WebWindow::Picture, QUrl(missing)));
}

// With no opener set, nothing counts as installed and showWebPage returns false. With a counting
// opener, an accepted help address calls it once and a refused script address does not, so the
// count ends at 1. The opener is cleared again so later tests start without one.
TEST(WebViewerAddresses, WithoutAWindowInstalledNothingIsShownAndTheCallerKnows)
{
    setWebViewerOpener({});
    EXPECT_FALSE(webViewerInstalled(WebWindow::Browser));
    EXPECT_FALSE(showWebPage(QUrl(QStringLiteral("http://127.0.0.1:1/"))));
    int opened = 0;
    setWebViewerOpener([&opened](WebWindow, const QUrl&, const QString&) { ++opened; });
    EXPECT_TRUE(showHelpPage(QUrl(QStringLiteral("http://127.0.0.1:1/default.aspx"))));
    EXPECT_FALSE(showWebPage(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_EQ(opened, 1);
    setWebViewerOpener({});
}

// Loads page.html from the loopback site, waits for loadFinished to report true and for the page's
// words to appear, then checks that the server log holds the GET. The title stays "Browse".
TEST(WebPageWindow, TheBrowserShowsALoopbackPage)
{
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    WebPageWindow window(WebWindow::Browser);
    EXPECT_EQ(window.objectName(), QStringLiteral("frmWebBrowser"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Browse"));
    window.resize(800, 600);
    window.show();
    QSignalSpy loaded(&window, &WebPageWindow::loadFinished);
    window.navigate(site.url(QStringLiteral("page.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(waitForText(window, QStringLiteral("Seventy-three from the loopback site"))
                    .contains(QStringLiteral("G3ABC operates from IO91.")));
    EXPECT_TRUE(site.requests().contains(QStringLiteral("GET /page.html")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Browse"));
    // A refused address leaves the page as it was and asks the site nothing.
    window.navigate(QUrl(QStringLiteral("javascript:document.body.innerHTML='gone'")));
    QTest::qWait(300);
    // The address and the text are unchanged after the script address, so it was neither loaded
    // nor run.
    EXPECT_EQ(window.url(), site.url(QStringLiteral("page.html")));
    EXPECT_TRUE(waitForText(window, QStringLiteral("Seventy-three")).contains(QStringLiteral("Seventy-three")));
}

// After navigation the help title gains the page's display address. The picture window takes the
// caller's "G3ABC" as its title at once, before loadFinished arrives.
TEST(WebPageWindow, TheHelpWindowNamesThePageItShowsAndThePictureItsCaller)
{
    LoopbackSite site;
    ASSERT_TRUE(site.start());
    WebPageWindow help(WebWindow::Help);
    EXPECT_EQ(help.objectName(), QStringLiteral("frmHelp"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Quorvane online Help Pages"));
    help.show();
    const QUrl page = site.url(QStringLiteral("page.html"));
    help.navigate(page);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return help.windowTitle() == QStringLiteral("Quorvane Online Help    ") + page.toDisplayString(); }, 60000))
        << help.windowTitle().toStdString();

    WebPageWindow picture(WebWindow::Picture);
    EXPECT_EQ(picture.objectName(), QStringLiteral("frmImage"));
    picture.show();
    QSignalSpy loaded(&picture, &WebPageWindow::loadFinished);
    picture.navigate(site.url(QStringLiteral("card.png")), QStringLiteral("G3ABC"));
    EXPECT_EQ(picture.windowTitle(), QStringLiteral("G3ABC"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_TRUE(loaded.first().first().toBool());
    EXPECT_TRUE(site.requests().contains(QStringLiteral("GET /card.png")));
}

} // namespace
} // namespace qv
