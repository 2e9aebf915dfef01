/*
 * Saves the settings at once and tells the operator when that fails.
 */
#include "settings/SettingsSave.h"

#include "platform/Prompter.h"
#include "settings/SettingsStore.h"

namespace qv {

bool saveSettingsTelling()
{
    QString error;
    if (SaveINIFile(&error))
        return true;
    // QChar(13) puts the reason on a line of its own below the heading.
    Prompter::instance().message(QStringLiteral("SETTINGS NOT SAVED") + QChar(13) + error, QString(), QMessageBox::Ok,
                                 QMessageBox::Critical);
    return false;
}

} // namespace qv
