// The program's own browser windows on the real frame: a web page a caller
// shows lands in frmWebBrowser, and Help, Online loads the help site's start
// page into frmHelp, both from a web site on loopback.
#include "SeededLog.h"

#include "convert/WebViewer.h"
#include "mainwindow/viewers/WebPageWindow.h"
#include "support/ScriptedPeer.h"

#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace qv;

namespace {

const test::SeedQso kBrowseLog[] = {{"G3ABC", "2024-01-01", "1200", 14.0, "CW", ""}};

class WebBrowser : public test::SeededLogTest {
protected:
    void SetUp() override
    {
        SeededLogTest::SetUp();
        ASSERT_TRUE(site_.start({QStringLiteral(QV_TESTS_DIR "/support/web_site.py"), QStringLiteral("--root"),
                                 QStringLiteral(QV_TEST_DATA_DIR "/site"), QStringLiteral("--log"), log_}));
    }

    QString address(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(site_.port()).arg(path); }

    QString requests() const
    {
        QFile f(log_);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The frame's browser window of that name, once it is open.
    WebPageWindow* window(const char* name) const
    {
        for (QMdiSubWindow* sub : frame_->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<WebPageWindow*>(sub->widget()); w && w->objectName() == QLatin1String(name))
                return w;
        return nullptr;
    }

    // What the window's page reads once it holds the words.
    static QString pageText(const WebPageWindow& w, const QString& words)
    {
        QString text;
        (void)QTest::qWaitFor([&] {   // the caller checks the text
            w.pageText([&text](const QString& t) { text = t; });
            QTest::qWait(100);
            return text.contains(words);
        }, 60000);
        return text;
    }

    QTemporaryDir dir_;
    QString log_ = dir_.filePath(QStringLiteral("requests.txt"));
    test::ScriptedPeer site_;
};

TEST_F(WebBrowser, ACallersPageOpensInTheBrowserWindowOfTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(startWith({}, kBrowseLog));
    ASSERT_TRUE(showWebPage(QUrl(address(QStringLiteral("callbook.html")))));
    WebPageWindow* w = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (w = window("frmWebBrowser")) != nullptr; }, 10000));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Browse"));
    EXPECT_TRUE(pageText(*w, QStringLiteral("John Smith")).contains(QStringLiteral("Guildford, IO91RG")));
    EXPECT_TRUE(requests().contains(QStringLiteral("GET /callbook.html")));
    // The whole window lies inside the frame's area.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(frame_->mdiArea()->viewport()->rect().contains(sub->geometry())) << sub->geometry().width();

    // A second page reuses the window, brought back from minimised, under the
    // caller's caption.
    sub->showMinimized();
    ASSERT_TRUE(showWebPage(QUrl(address(QStringLiteral("default.aspx"))), QStringLiteral("BIO For: G3ABC")));
    EXPECT_EQ(window("frmWebBrowser"), w);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("BIO For: G3ABC"));
    EXPECT_TRUE(pageText(*w, QStringLiteral("Seventy-three")).contains(QStringLiteral("Seventy-three")));

    // A script address is no page: nothing opens, nothing is asked for.
    EXPECT_FALSE(showWebPage(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_EQ(w->url(), QUrl(address(QStringLiteral("default.aspx"))));
}

TEST_F(WebBrowser, HelpOnlineLoadsTheStartPageFromTheHelpBaseAddress)
{
    const QString base = QStringLiteral("http:\\\\127.0.0.1:%1\\").arg(site_.port());
    ASSERT_NO_FATAL_FAILURE(startWith({{"LOGOPTIONS", "HelpBaseAddress", base}}, kBrowseLog));
    prompter_->clear();
    ASSERT_NO_FATAL_FAILURE(chooseMenu("mnuHelpOnline"));
    WebPageWindow* help = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (help = window("frmHelp")) != nullptr; }, 10000));
    const QString page = address(QStringLiteral("default.aspx"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return help->windowTitle() == QStringLiteral("Quorvane Online Help    ") + page; }, 60000))
        << help->windowTitle().toStdString();
    EXPECT_TRUE(pageText(*help, QStringLiteral("Seventy-three")).contains(QStringLiteral("G3ABC operates from IO91.")));
    EXPECT_TRUE(requests().contains(QStringLiteral("GET /default.aspx")));
    EXPECT_FALSE(help->findChild<QLabel*>(QStringLiteral("lblUnreachable"))->isVisible()) << "the page came";
    // No "NO WEB BROWSER" or other message stands in the way.
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(u'|').toStdString();
}

} // namespace
