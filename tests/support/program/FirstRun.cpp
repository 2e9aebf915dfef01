/*
 * Test start-up of the program: freshRun clears settings, user configuration and log context;
 * startFrame reads or creates settings, runs the caller's hook, takes in the prefix release, then
 * builds and loads the frame. FirstRun installs its scripted prompter with Yes and the callsign
 * queued.
 */
#include "FirstRun.h"

#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "entry/LogForm.h"
#include "mainwindow/LogEntryLink.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <gtest/gtest.h>

namespace qv::test {

void freshRun()
{
    settingsStore().reset();
    resetUserConfig();
    resetLogContext();
}

std::unique_ptr<LogMdi> startFrame(const LogMdi::Services& services, const std::function<void()>& settingsRead)
{
    // EXPECT rather than ASSERT, so a failed step is reported but the frame is still built and
    // returned.
    EXPECT_TRUE(loadOrCreateSettings().ok);
    if (settingsRead)
        settingsRead();
    // As the splash does: take in a pending prefix release, mark the database ready.
    PrefixStartupIntake();
    auto frame = std::make_unique<LogMdi>(services);
    EXPECT_TRUE(frame->MDIForm_Load());
    return frame;
}

void closeFrame(LogMdi& frame)
{
    // Set before close() so no quit question is raised.
    frame.setQuitWithoutAsking(true);
    frame.close();
}

LogForm* entryForm(LogMdi& frame)
{
    return qobject_cast<LogForm*>(frame.logEntry()->window());
}

FirstRun::FirstRun(const QString& callsign)
    : callsign(callsign)
{
    // The answers are queued before any start, so the first-run wizard finds them waiting.
    Prompter::install(prompter);
    freshRun();
    prompter->answer(QMessageBox::Yes);
    prompter->answerInput(callsign);
}

FirstRun::~FirstRun()
{
    Prompter::install(nullptr);
}

} // namespace qv::test
