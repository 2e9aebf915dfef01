#pragma once

// The program started in a test the way main() starts it once the splash has
// done its part: the settings read (made on a first start), a pending prefix
// release taken in, the frame built and loaded. A FirstRun gives it a program
// folder of its own whose first-run wizard is answered as a new operator would.
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "support/TempProgramFolder.h"

#include <QString>

#include <functional>
#include <memory>

namespace qv {
class LogForm;
}

namespace qv::test {

// Forgets the settings, the operator's configuration and the open log that an
// earlier start left in this process, as a new process starts without them.
void freshRun();

// The frame with the given services. settingsRead runs once the settings are
// read and before the frame is built (the operator's own set-up for a test).
// A failed step is reported to the running test; the frame is returned anyway.
std::unique_ptr<LogMdi> startFrame(const LogMdi::Services& services,
                                   const std::function<void()>& settingsRead = {});

// The frame with every subsystem's wiring, as main() builds it.
std::unique_ptr<LogMdi> startProgram(const std::function<void()>& settingsRead = {});

// Closes the frame without the quit question (a test's end, not File, Exit).
void closeFrame(LogMdi& frame);

// The entry window the frame shows.
LogForm* entryForm(LogMdi& frame);

// A seeded program folder of its own, the program's prompter scripted, nothing
// of an earlier start left, and the first-run wizard's questions answered as a
// new operator answers them (Yes, then the callsign). The prompter is taken
// away again when the run goes out of scope.
struct FirstRun {
    TempProgramFolder folder;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    bool seeded = folder.seed();

    explicit FirstRun(const QString& callsign = QStringLiteral("G4ABC"));
    ~FirstRun();
    FirstRun(const FirstRun&) = delete;
    FirstRun& operator=(const FirstRun&) = delete;

    // The log file the wizard made for the callsign.
    QString logPath() const { return folder.file(QStringLiteral("Logs/") + callsign + QStringLiteral(".LOG")); }

    const QString callsign;
};

} // namespace qv::test
