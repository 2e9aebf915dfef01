/*
 * Checks how addresses, documents and programs are handed to the desktop and how failures are
 * reported. Desktop swaps in a recording launcher and a scripted prompter, so each check reads
 * what would have been opened or started and which message the operator would have seen.
 * desktopTarget decides which texts become a URL. ShellOpen, ShellExecuteFile, getHelp and
 * OpenWebPage end at the launcher, and their failures show up as prompts or in the error log.
 */
#include "convert/SystemHelp.h"
#include "convert/SystemLaunch.h"

#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Installs both fakes for its lifetime; the destructor installs nullptr again so no later test
// sees this test's recorders.
struct Desktop {
    Desktop()
    {
        DesktopLauncher::install(launcher);
        Prompter::install(prompter);
    }
    ~Desktop()
    {
        DesktopLauncher::install(nullptr);
        Prompter::install(nullptr);
    }
    std::shared_ptr<RecordingDesktopLauncher> launcher = std::make_shared<RecordingDesktopLauncher>();
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
};

} // namespace

TEST(DesktopTarget, OnlyWebAndFileAddressesPass)
{
    test::TempProgramFolder folder;
    struct Case {
        QString target;
        QString url; // empty: refused
    };
    // Only http and https addresses with a host, and file addresses, pass, with scheme and host
    // lower-cased. An absolute path becomes a file URL, and a relative one written with "\" is
    // resolved under the program folder. Other schemes, drive-letter paths and empty text give no
    // URL.
    const Case cases[] = {
        {QStringLiteral("https://www.qrz.com/db/K1ABC"), QStringLiteral("https://www.qrz.com/db/K1ABC")},
        {QStringLiteral("http://example.org/a?b=c"), QStringLiteral("http://example.org/a?b=c")},
        {QStringLiteral("HTTPS://EXAMPLE.ORG/"), QStringLiteral("https://example.org/")},
        {QStringLiteral("file:///tmp/x.pdf"), QStringLiteral("file:///tmp/x.pdf")},
        {QStringLiteral("/tmp/report.txt"), QStringLiteral("file:///tmp/report.txt")},
        {QStringLiteral("Output\\report.txt"), QUrl::fromLocalFile(folder.file(QStringLiteral("Output/report.txt"))).toString()},
        {QStringLiteral("javascript:alert(1)"), QString()},
        {QStringLiteral("data:text/html,hi"), QString()},
        {QStringLiteral("smb://server/share"), QString()},
        {QStringLiteral("https:///nohost"), QString()},
        {QStringLiteral("C:\\Program Files\\x.exe"), QString()},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        const auto url = desktopTarget(c.target);
        EXPECT_EQ(url ? url->toString() : QString(), c.url) << c.target.toStdString();
    }
}

TEST(ShellOpen, HandsTheAddressToTheDesktop)
{
    Desktop desktop;
    ShellOpen(nullptr, QStringLiteral("https://lotw.arrl.org/"));
    // The refused address never reaches the launcher, so exactly one URL is recorded.
    ShellOpen(nullptr, QStringLiteral("javascript:alert(1)"));
    ASSERT_EQ(desktop.launcher->urls.size(), 1u);
    EXPECT_EQ(desktop.launcher->urls[0], QUrl(QStringLiteral("https://lotw.arrl.org/")));
}

TEST(ShellExecuteFile, StartsProgramsWithAnArgumentListAndOpensDocuments)
{
    test::TempProgramFolder folder;
    Desktop desktop;
    folder.write(QStringLiteral("Output/list.txt"), "x");
    folder.write(QStringLiteral("tools/run.sh"), "#!/bin/sh\n");
    QFile::setPermissions(folder.file(QStringLiteral("tools/run.sh")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A document is opened as a file URL. An executable is started as a program, with its
    // parameters split into a list and double quotes keeping "two words" together. The explore
    // verb on a folder opens it as the second recorded URL.
    EXPECT_TRUE(ShellExecuteFile(QStringLiteral("Output\\list.txt"), QString(), QStringLiteral("open")));
    EXPECT_TRUE(ShellExecuteFile(folder.file(QStringLiteral("tools/run.sh")),
        QStringLiteral("-x \"two words\" ;rm -rf /"), QStringLiteral("open")));
    EXPECT_TRUE(ShellExecuteFile(folder.file(QStringLiteral("Output")), QString(), QStringLiteral("explore")));

    ASSERT_EQ(desktop.launcher->urls.size(), 2u);
    EXPECT_EQ(desktop.launcher->urls[0], QUrl::fromLocalFile(folder.file(QStringLiteral("Output/list.txt"))));
    ASSERT_EQ(desktop.launcher->programs.size(), 1u);
    EXPECT_EQ(desktop.launcher->programs[0].program, folder.file(QStringLiteral("tools/run.sh")));
    // The shell characters reach the program as plain arguments.
    EXPECT_EQ(desktop.launcher->programs[0].arguments,
        (QStringList{QStringLiteral("-x"), QStringLiteral("two words"), QStringLiteral(";rm"), QStringLiteral("-rf"), QStringLiteral("/")}));
    EXPECT_TRUE(desktop.prompter->shown().empty());
}

TEST(ShellExecuteFile, FailuresShowTheShellCode)
{
    test::TempProgramFolder folder;
    Desktop desktop;
    folder.write(QStringLiteral("Output/list.txt"), "x");
    struct Case {
        QString file;
        QString verb;
        int code;
    };
    // Each failure returns false and shows one prompt titled "Error" with a code. The code is 2
    // for a missing file in an existing folder, 3 when the folder is missing too, and 31 for print
    // or explore on a document or for a refused address.
    const Case cases[] = {
        {QStringLiteral("Output\\missing.txt"), QStringLiteral("open"), 2},
        {QStringLiteral("NoFolder\\missing.txt"), QStringLiteral("open"), 3},
        {QStringLiteral("Output\\list.txt"), QStringLiteral("print"), 31},
        {QStringLiteral("Output\\list.txt"), QStringLiteral("explore"), 31},
        {QStringLiteral("javascript:alert(1)"), QStringLiteral("open"), 31},
    };
    for (const auto& c : cases) {
        desktop.prompter->clear();
        EXPECT_FALSE(ShellExecuteFile(c.file, QString(), c.verb)) << c.file.toStdString();
        ASSERT_EQ(desktop.prompter->shown().size(), 1u);
        EXPECT_EQ(desktop.prompter->shown()[0].text, QStringLiteral("ShellExecute failed with error code: ") + QString::number(c.code));
        EXPECT_EQ(desktop.prompter->shown()[0].title, QStringLiteral("Error"));
    }
    // A desktop that cannot open the document.
    desktop.launcher->result = false;
    // With a launcher that reports failure, opening a document gives code 31 and starts no
    // program.
    EXPECT_EQ(shellExecuteCode(QStringLiteral("Output\\list.txt"), QString(), QString()), 31);
    EXPECT_TRUE(desktop.launcher->programs.empty());
}

TEST(GetHelp, OpensThePageBelowTheBaseAddress)
{
    test::TempProgramFolder folder;
    Desktop desktop;
    // After a reset there is no HelpBaseAddress, so the first two pages use the built-in base
    // address.
    settingsStore().reset();
    setHelpPage(QStringLiteral("hlp_newuser.aspx"));
    // With no argument, getHelp opens the page set by setHelpPage.
    getHelp();
    getHelp(QStringLiteral("hlp_settings_overview.aspx"));
    // The settings file keeps the address with "\" for "/".
    SetINIValue(QStringLiteral("https:\\\\help.example.org\\qv"), QStringLiteral("HelpBaseAddress"), QStringLiteral("LOGOPTIONS"));
    getHelp(QStringLiteral("hlp_logging_rover.aspx"));
    // A name with "..", a query and a fragment still lands under /qv/ on the configured host, and
    // the query is dropped.
    getHelp(QStringLiteral("../../evil?x=1#y"));
    SetINIValue(QStringLiteral("javascript:alert(1)"), QStringLiteral("HelpBaseAddress"), QStringLiteral("LOGOPTIONS"));
    // A base that is not a web address is ignored, and the fifth URL falls back to the built-in
    // base and the set page.
    getHelp();

    ASSERT_EQ(desktop.launcher->urls.size(), 5u);
    EXPECT_EQ(desktop.launcher->urls[0].toString(), QStringLiteral("https://www.quorvane.org/help/hlp_newuser.aspx"));
    EXPECT_EQ(desktop.launcher->urls[1].toString(), QStringLiteral("https://www.quorvane.org/help/hlp_settings_overview.aspx"));
    EXPECT_EQ(desktop.launcher->urls[2].toString(), QStringLiteral("https://help.example.org/qv/hlp_logging_rover.aspx"));
    // Whatever the name, the page stays on the help site.
    EXPECT_EQ(desktop.launcher->urls[3].host(), QStringLiteral("help.example.org"));
    EXPECT_TRUE(desktop.launcher->urls[3].path().startsWith(QStringLiteral("/qv/")));
    EXPECT_FALSE(desktop.launcher->urls[3].hasQuery());
    EXPECT_EQ(desktop.launcher->urls[4].toString(), QStringLiteral("https://www.quorvane.org/help/hlp_newuser.aspx"));
    EXPECT_TRUE(desktop.prompter->shown().empty());
    // Reset again so the stored base address does not reach later tests.
    settingsStore().reset();
}

TEST(GetHelp, AFailureGoesToTheErrorLogWhileLoggingIsOn)
{
    test::TempProgramFolder folder;
    Desktop desktop;
    desktop.launcher->result = false;
    setErrorLoggingOn(true);
    getHelp(QStringLiteral("hlp_newuser.aspx"));
    // Logging goes off right after the call, before any check can end the test early.
    setErrorLoggingOn(false);
    EXPECT_TRUE(folder.read(QStringLiteral("Errorlog.txt")).contains("Sub_getHelp"));
    // The operator is told too.
    ASSERT_EQ(desktop.prompter->shown().size(), 1u);
    EXPECT_TRUE(desktop.prompter->shown().front().text.startsWith(QStringLiteral("NO WEB BROWSER")));
    EXPECT_TRUE(desktop.prompter->shown().front().text.contains(QStringLiteral("hlp_newuser.aspx")));
}

TEST(OpenWebPage, NoBrowserIsToldWithoutTheAddressesQuery)
{
    test::TempProgramFolder folder;
    Desktop desktop;
    desktop.launcher->result = false;
    // The query of this address carries an api value, which the "no browser" message must leave
    // out while still naming the address.
    const QUrl url(QStringLiteral("https://cdn.clublog.org/cty.php?api=0123456789abcdef&zip=1"));
    EXPECT_FALSE(OpenWebPage(url));
    ShellOpen(nullptr, QStringLiteral("https://www.qrz.com/db/K1ABC"));
    ASSERT_EQ(desktop.prompter->shown().size(), 2u);
    const QString first = desktop.prompter->shown().front().text;
    EXPECT_TRUE(first.contains(QStringLiteral("https://cdn.clublog.org/cty.php"))) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("0123456789abcdef"))) << first.toStdString();
    EXPECT_TRUE(desktop.prompter->shown().back().text.contains(QStringLiteral("K1ABC")));

    desktop.launcher->result = true;
    EXPECT_TRUE(OpenWebPage(url));
    // A launcher that succeeds adds no prompt.
    EXPECT_EQ(desktop.prompter->shown().size(), 2u);
}
