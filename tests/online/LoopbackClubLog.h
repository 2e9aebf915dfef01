#pragma once

// The program started against the loopback stand-in of Club Log: the site's
// address is a setting of Quorvane.ini ([USER] ClubLogURL) that the operator
// points at it before the start, the accounts are filled in the options as
// the operator fills them, and passwords go to the secret store's file.
#include "OnlineDriver.h"
#include "ScriptedServer.h"

#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"
#include "support/program/FirstRun.h"

#include <memory>

namespace qv::test {

inline void startWithLoopbackClubLog(const ScriptedServer& server, std::unique_ptr<LogMdi>& frame)
{
    SecretStore::install(std::make_shared<FileSecretStore>());
    frame = startProgram([&] {
        SetINIValue(server.base().replace(QLatin1Char('/'), QLatin1Char('\\')), QStringLiteral("ClubLogURL"),
                    QStringLiteral("USER"));
    });
    ASSERT_TRUE(frame);
    ASSERT_NO_FATAL_FAILURE(fillAccounts(*frame, server.base()));
}

} // namespace qv::test
