/*
 * Binds SettingsAccess to the global INI store: get forwards to GetINIValue, set to SetINIValue,
 * arguments in the same order.
 */
#include "mainwindow/SettingsAccess.h"

#include "settings/SettingsStore.h"

namespace qv {

SettingsAccess SettingsAccess::store()
{
    return SettingsAccess{
        [](const QString& key, const QString& section) { return GetINIValue(key, section); },
        [](const QString& value, const QString& key, const QString& section) { SetINIValue(value, key, section); }};
}

} // namespace qv
