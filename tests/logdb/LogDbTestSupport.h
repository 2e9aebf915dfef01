/*
 * Seeds a temporary program folder and installs a scripted prompter for each test's lifetime, so
 * tests can read back, in order, the texts the code showed.
 */
#pragma once

#include "support/ErrorOf.h"

#include "platform/Prompter.h"
#include "settings/ErrorTrap.h"
#include "support/TempProgramFolder.h"

#include <QStringList>

#include <memory>

namespace qv::test {

// A seeded program folder and a scripted prompter for one test.
class LogDbFixture {
public:
    LogDbFixture() : prompter(std::make_shared<ScriptedPrompter>())
    {
        home.seed();
        Prompter::install(prompter);
    }
    // Installing null unhooks this test's prompter, so a later test never reports into it.
    ~LogDbFixture() { Prompter::install(nullptr); }

    QStringList texts() const
    {
        QStringList t;
        for (const auto& s : prompter->shown())
            t << s.text;
        return t;
    }

    TempProgramFolder home;
    std::shared_ptr<ScriptedPrompter> prompter;
};

} // namespace qv::test
