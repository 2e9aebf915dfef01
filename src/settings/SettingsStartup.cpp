#include "settings/SettingsStartup.h"
#include "settings/UserConfig.h"

#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "settings/ErrorLog.h"
#include "settings/SafeFile.h"
#include "settings/SettingsSecrets.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

namespace qv {

namespace {

QString settingsFilePath()
{
    return ProgramFolder::path(QStringLiteral("Quorvane.ini"));
}

} // namespace

SettingsStartState& settingsStartState()
{
    static SettingsStartState state;
    return state;
}

bool CreateNewINI(QString* error)
{
    FileFailure failure;
    if (!writeFileReplacing(settingsFilePath(), QByteArrayLiteral(" \r\n"), &failure)) {
        ErrorLog(QStringLiteral("Sub_CreateNewINI"), failure.number, failure.description);
        if (error)
            *error = failure.description;
        return false;
    }
    return true;
}

SettingsStartResult loadOrCreateSettings()
{
    SettingsStartResult result;
    SettingsStartState& state = settingsStartState();
    state = SettingsStartState();
    const QString path = settingsFilePath();

    if (QFileInfo(path).isFile()) {
        if (!LoadINIFile(path, &result.error))
            return result;
        // Secrets an older or transferred file holds leave it at once.
        if (moveSecretsOutOfSettings() > 0)
            SaveINIFile();
        state.OperatorCallsign = GetINIValue(QStringLiteral("UserCall"), QStringLiteral("USER"));
        state.OperatorName = GetINIValue(QStringLiteral("UserName"), QStringLiteral("USER"));
        // The user configuration knows its operator before anything reads it: the
        // built-in pick lists depend on the callsign.
        userConfig().identity.OperatorCallsign = state.OperatorCallsign;
        userConfig().identity.OperatorName = state.OperatorName;
        SetINIValue(QStringLiteral("0"), QStringLiteral("NewUser"), QStringLiteral("INIFILE"));
        // The wizard writes the operator's call and the log's name only when it has
        // made the log: a file without them is from a first start that never got
        // that far (cut off in the wizard, or before its settings were written),
        // so the wizard is due again.
        if (state.OperatorCallsign.trimmed().isEmpty()
            || GetINIValue(QStringLiteral("LogDBName"), QStringLiteral("FILENAME")).trimmed().isEmpty())
            SetINIValue(QStringLiteral("1"), QStringLiteral("NewUser"), QStringLiteral("USER"));
    } else {
        if (!CreateNewINI(&result.error) || !LoadINIFile(path, &result.error))
            return result;
        state.INICreated = true;
        SetINIValue(settingsDateText(Clock::nowLocal().date()), QStringLiteral("INICreated"), QStringLiteral("FILENAME"));
        SetINIValue(QStringLiteral("1"), QStringLiteral("NewUser"), QStringLiteral("USER"));
    }
    state.NewUser = GetINIValue(QStringLiteral("NewUser"), QStringLiteral("USER")) == QLatin1String("1");
    result.ok = true;
    result.newUser = state.NewUser;
    return result;
}

bool saveSettingsAtQuit(QString* error)
{
    return SaveINIFile(error);
}

} // namespace qv
