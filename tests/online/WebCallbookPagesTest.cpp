// The Callbooks menu's web look-ups on the running program: each entry, chosen
// by mouse with a callsign typed into the entry window, shows its service's
// page in the program's browser window under the service's caption; with "Use
// Default Browser" ticked the desktop's browser gets the page instead. The
// services' hosts are settings, here all pointed at the scripted server.
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "convert/SystemLaunch.h"
#include "entry/LogForm.h"
#include "entry/QsoFields.h"
#include "mainwindow/LogMdi.h"
#include "mainwindow/viewers/WebPageWindow.h"
#include "platform/Prompter.h"
#include "settings/SettingsStore.h"
#include "support/program/ChooseMenu.h"
#include "support/program/FirstRun.h"
#include "support/program/TypeKeys.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// The frame's browser window while it is shown.
WebPageWindow* shownBrowser(LogMdi& frame)
{
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* w = qobject_cast<WebPageWindow*>(sub->widget());
            w && w->objectName() == QLatin1String("frmWebBrowser") && sub->isVisible())
            return w;
    return nullptr;
}

// The web pages the server was asked for, as path and query.
QStringList pagesAsked(const test::ScriptedServer& server)
{
    QStringList out;
    for (const QJsonObject& o : server.requestsOf(QStringLiteral("webpage"))) {
        const QString query = o.value(QStringLiteral("query")).toString();
        out << o.value(QStringLiteral("path")).toString() + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
    }
    return out;
}

QString browserText(const WebPageWindow& w, const QString& words)
{
    QString text;
    (void)QTest::qWaitFor(   // the caller checks the text
        [&] {
            w.pageText([&text](const QString& t) { text = t; });
            QTest::qWait(100);
            return text.contains(words);
        },
        60000);
    return text;
}

} // namespace

TEST(WebCallbookPages, EachLookUpEntryShowsItsPageInTheBrowserWindow)
{
    test::FirstRun run;
    ASSERT_TRUE(run.seeded);
    test::ScriptedServer server;
    ASSERT_TRUE(server.start());
    auto frame = test::startProgram([&] {
        // The operator's hosts for the five services.
        for (const char* key : {"QRZWebURL", "HamCallWebURL", "QRZCQWebURL", "DovelinWebURL", "CalLookWebURL"})
            SetINIValue(server.base() + QLatin1Char('/'), QString::fromLatin1(key), QStringLiteral("USER"));
    });
    LogForm* form = test::entryForm(*frame);
    ASSERT_NE(form, nullptr);
    QLineEdit* call = form->box(QsoField::Callsign);
    run.prompter->clear();   // the first start's questions

    const struct {
        const char* entry;
        const char* typed;
        const char* path;
        const char* caption;
    } cases[] = {
        {"mnuInternetLookupQRZ", "DL1ABC/P", "/db/DL1ABC", "QRZ lookup for: DL1ABC"},
        {"mnuCallbookLookupHamcall", "DL1ABC/M", "/call/DL1ABC", "HamCall lookup for: DL1ABC"},
        {"mnuInternetLookupQRZCQ", "VK0XX/MM", "/call/VK0XX%2FMM", "QRZCQ lookup for: VK0XX/MM"},
        {"mnuCallbookLookupDovelin", "OE3ANN", "/manager/man_result.php?call=OE3ANN&s=n&src=Quorvane",
         "Dovelin Manager lookup for: OE3ANN"},
        {"mnuCallbookLookupFCCCalLook", "W1AW/4", "/W1AW/text", "CalLook FCC (127.0.0.1) lookup for: W1AW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        test::typeOver(call, QString::fromLatin1(c.typed));
        ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, c.entry));
        WebPageWindow* w = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (w = shownBrowser(*frame)) != nullptr; }, 10000));
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pagesAsked(server).contains(QString::fromLatin1(c.path)); }, 60000))
            << pagesAsked(server).join(u' ').toStdString();
        // The window lies inside the frame's area.
        auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(frame->mdiArea()->viewport()->rect().contains(sub->geometry()));
    }
    // What the operator reads in the window is the service's page.
    WebPageWindow* w = shownBrowser(*frame);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(browserText(*w, QStringLiteral("Callbook page of W1AW")).contains(QStringLiteral("QTH Berlin")));
    EXPECT_TRUE(run.prompter->shown().empty()) << run.prompter->shown().front().text.toStdString();

    // "Use Default Browser": the desktop's browser gets the callsign box as typed.
    auto desktop = std::make_shared<RecordingDesktopLauncher>();
    DesktopLauncher::install(desktop);
    const qsizetype askedBefore = pagesAsked(server).size();
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuInternetLookupUseDefaultBrowser"));
    test::typeOver(call, QStringLiteral("DL1ABC/P"));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuInternetLookupQRZ"));
    ASSERT_EQ(desktop->urls.size(), 1u);
    EXPECT_EQ(desktop->urls.front().toString(QUrl::FullyEncoded), server.base() + QStringLiteral("/db/DL1ABC%2FP"));
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuCallbookLookupFCCCalLook"));
    ASSERT_EQ(desktop->urls.size(), 2u);
    EXPECT_EQ(desktop->urls.back().toString(QUrl::FullyEncoded), server.base() + QStringLiteral("/DL1ABC/text"));
    QTest::qWait(300);
    EXPECT_EQ(pagesAsked(server).size(), askedBefore);
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuInternetLookupUseDefaultBrowser"));
    DesktopLauncher::install(nullptr);

    // Nothing typed: the operator is told, and no page is asked for.
    test::typeOver(call, QString());
    ASSERT_NO_FATAL_FAILURE(test::chooseMenu(*frame, "mnuInternetLookupQRZ"));
    ASSERT_FALSE(run.prompter->shown().empty());
    EXPECT_TRUE(run.prompter->shown().back().text.startsWith(QStringLiteral("No callsign to look up")));
    QTest::qWait(300);
    EXPECT_EQ(pagesAsked(server).size(), askedBefore);

    test::closeFrame(*frame);
}
