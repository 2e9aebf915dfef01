#pragma once
// The whole program in a program folder of its own, for the benchmarks that
// drive the running frame: the first start answered as an operator would
// (Yes, callsign G4ABC), then the frame started and stopped as often as the
// benchmark needs, each start reading the settings as a new process does.
#include "app/StartupServices.h"
#include "callsign/PrefixUpdater.h"
#include "entry/EntryContext.h"
#include "mainwindow/LogMdi.h"
#include "platform/Prompter.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsStartup.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace qv::bench {

struct BenchProgram {
    QTemporaryDir home;
    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();
    std::unique_ptr<LogMdi> frame;

    // settingsRead runs once the settings are read and before the frame is
    // built (the operator's own choices for this benchmark).
    void startFrame(const std::function<void()>& settingsRead = {}, bool shown = false)
    {
        settingsStore().reset();
        resetUserConfig();
        resetLogContext();
        loadOrCreateSettings();
        if (settingsRead)
            settingsRead();
        PrefixStartupIntake();
        frame = std::make_unique<LogMdi>(frameServices());
        frame->MDIForm_Load();
        if (shown)
            frame->show();
        QApplication::processEvents();
    }

    void stopFrame()
    {
        // A program whose set-up failed (a peer missing) has no frame to stop.
        if (!frame)
            return;
        frame->setQuitWithoutAsking(true);
        frame->close();
        frame.reset();
    }

    // The first start from an empty program folder, the frame closed again.
    void firstStart()
    {
        ProgramFolder::setRoot(home.path());
        ProgramFolder::setSeedDir(QStringLiteral(QV_SEED_DIR));
        ProgramFolder::prepare();
        Prompter::install(prompter);
        prompter->answer(QMessageBox::Yes);
        prompter->answerInput(QStringLiteral("G4ABC"));
        startFrame();
        stopFrame();
    }
};

} // namespace qv::bench
