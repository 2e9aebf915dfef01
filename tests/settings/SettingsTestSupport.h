#pragma once

#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "settings/ErrorLog.h"
#include "settings/PluginStore.h"
#include "settings/SettingsStore.h"
#include "support/TempProgramFolder.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace qv::test {

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QString dataFile(const QString& name)
{
    return QStringLiteral(QV_TEST_DATA_DIR "/") + name;
}

// 14 Dec 2026 09:05:07 UTC, the time every test of this program runs at.
inline QDateTime fixedUtc()
{
    return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7), QTimeZone::utc());
}

// A clean program folder, the program-wide stores back to their start state and
// the clock fixed.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settingsStore().reset();
        pluginStore().init();
        setErrorLoggingOn(false);
        Clock::setSource([] { return fixedUtc(); });
        // What the store tells the operator is read, not shown.
        Prompter::install(prompter);
    }
    void TearDown() override
    {
        settingsStore().reset();
        setErrorLoggingOn(false);
        Clock::setSource({});
        Prompter::install(nullptr);
    }

    std::shared_ptr<ScriptedPrompter> prompter = std::make_shared<ScriptedPrompter>();

    QString errorLogText() const { return QString::fromLatin1(folder.read(QStringLiteral("Errorlog.txt"))); }

    TempProgramFolder folder;
};

} // namespace qv::test
