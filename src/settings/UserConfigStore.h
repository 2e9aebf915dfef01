/*
 * Wrappers that take the section before the key for reads and writes of the settings store; a null
 * value reads back as an empty, non-null string, so callers need test only isEmpty.
 */
#pragma once

#include "settings/SettingsStore.h"

namespace qv::userconfig {

// The configuration's access to the settings store, section first.
inline QString iniGet(const QString& section, const QString& key)
{
    const QString v = GetINIValue(key, section);
    return v.isNull() ? QString(QLatin1String("")) : v;
}
inline bool iniBool(const QString& section, const QString& key) { return TextToBoolean(GetINIValue(key, section)); }
inline void iniSet(const QString& section, const QString& key, const QString& value)
{
    SetINIValue(value, key, section, QString());
}
inline bool iniFrozen() { return SettingsFrozen(); }

} // namespace qv::userconfig
