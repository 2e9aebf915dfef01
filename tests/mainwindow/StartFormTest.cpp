/*
 * Tests the splash form's Form_Load against a seeded temporary program folder, a reset settings
 * store and a fixed clock. The checks cover the labels it sets and the settings it records on a
 * first start and on a start with an existing settings file. A throwing createFrame service is
 * also checked: the message must reach the installed prompter and frmStartForm_Load must appear in
 * Errorlog.txt.
 */
#include "mainwindow/StartForm.h"
#include "mainwindow/StartupTexts.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {
// The constructor seeds the folder, resets the settings store and fixes Clock. The destructor
// clears the clock source and resets the store again, so no test sees another's settings or time.
struct SplashRun {
    test::TempProgramFolder folder;
    SplashRun()
    {
        folder.seed();
        settingsStore().reset();
        Clock::setSource([] { return QDateTime(QDate(2031, 5, 1), QTime(12, 0), Qt::UTC); });
    }
    ~SplashRun()
    {
        Clock::setSource({});
        settingsStore().reset();
    }
};
} // namespace

TEST(StartForm, FirstStartCreatesTheSettingsAndMarksANewUser)
{
    SplashRun run;
    StartForm splash({});   // no frame: the start-up stops before it
    ASSERT_TRUE(splash.Form_Load());
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmStartForm"));
    EXPECT_EQ(splash.NameLabel()->text(), QStringLiteral("   "));
    // The 31 years come from the fixed clock's year 2031, which CurrentYear reports below as well.
    EXPECT_EQ(splash.anniversarylabel()->text(), QStringLiteral("~   31 Years   ~"));
    EXPECT_EQ(splash.LabelVersion()->text(), startup::versionLabel());
    // A first start records NewUser as "1"; the test with an existing settings file reads "0" for
    // it.
    EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")), QStringLiteral("1"));
    EXPECT_FALSE(GetINIValue(QStringLiteral("INICreated"), QStringLiteral("FILENAME")).isEmpty());
    EXPECT_EQ(startupValues().CurrentYear, QStringLiteral("2031"));
    EXPECT_TRUE(startupValues().AgentText.startsWith(QStringLiteral("Quorvanev")));
    // Until the write-back the file holds one blank line.
    EXPECT_EQ(run.folder.read(QStringLiteral("Quorvane.ini")).trimmed(), QByteArray());
}

TEST(StartForm, ExistingSettingsShowTheOperator)
{
    SplashRun run;
    run.folder.write(QStringLiteral("Quorvane.ini"), "[USER]\r\nUserCall=G4ABC\r\nUserName=Ann\r\n");
    StartForm splash({});
    ASSERT_TRUE(splash.Form_Load());
    EXPECT_EQ(splash.NameLabel()->text(), QStringLiteral("G4ABC   Ann"));
    EXPECT_EQ(GetINIValue(QStringLiteral("NewUser"), QStringLiteral("INIFILE")), QStringLiteral("0"));
}

TEST(StartForm, AFailedStartIsShownAndReported)
{
    SplashRun run;
    auto prompter = std::make_shared<ScriptedPrompter>();
    Prompter::install(prompter);
    StartForm::Services services;
    // createFrame throws a QvError with code 5, and Form_Load must then return false rather than
    // let the exception out.
    services.createFrame = []() -> LogMdi* { throw QvError(5, QStringLiteral("no frame")); };
    StartForm splash(services);
    EXPECT_FALSE(splash.Form_Load());
    ASSERT_FALSE(prompter->shown().empty());
    EXPECT_TRUE(prompter->shown().back().text.contains(QStringLiteral("no frame")));
    EXPECT_TRUE(run.folder.read(QStringLiteral("Errorlog.txt")).contains("frmStartForm_Load"));
    // Removing the scripted prompter keeps it from catching prompts in later tests.
    Prompter::install(nullptr);
}
