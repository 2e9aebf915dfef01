/*
 * Holds a fixed table of [LOGOPTIONS] keys that are stored only in the settings store, and turns
 * each key's stored text into its written form. The table is built once as a function-local
 * static. storedProgramKeyValue reads a key and falls back to its default. backupDbSetting looks
 * one key up by name. writeStoredProgramKeys rewrites every key from its own normalised value, so
 * reads and writes go through the same conversion.
 */
#include "settings/StoredProgramKeys.h"

#include "settings/ErrorTrap.h"
#include "settings/UserConfigStore.h"
#include "settings/UserConfigValues.h"

#include <QByteArray>

namespace qv {

namespace {

// Each entry holds the section, key, form, default text, the writer's step number and the
// program's name for the value. writeStoredProgramKeys writes the keys in the order of this list.
std::vector<StoredProgramKey> makeStoredKeys()
{
    return {
        {"LOGOPTIONS", "BackupLog", StoredKeyForm::WholeNumber, "0", 58, "BackupLogSetting"},
        {"LOGOPTIONS", "BackupDB", StoredKeyForm::WholeNumber, "0", 59, "BackupDBSetting"},
        {"LOGOPTIONS", "AddcheckName", StoredKeyForm::Boolean, "0", 72, "AddCallbookName"},
        {"LOGOPTIONS", "AddcheckCity", StoredKeyForm::Boolean, "0", 73, "AddCallbookCity"},
        {"LOGOPTIONS", "AddcheckGrid", StoredKeyForm::Boolean, "0", 74, "AddCallbookGrid"},
        {"LOGOPTIONS", "AddcheckState", StoredKeyForm::Boolean, "0", 75, "AddCallbookState"},
        {"LOGOPTIONS", "AddcheckCounty", StoredKeyForm::Boolean, "0", 76, "AddCallbookCounty"},
        {"LOGOPTIONS", "AddcheckQSL", StoredKeyForm::Boolean, "0", 77, "AddCallbookQSLManager"},
        {"LOGOPTIONS", "QuitPrompt", StoredKeyForm::Boolean, "0", 96, "QuitPromptSetting"},
        {"LOGOPTIONS", "MultiBackup", StoredKeyForm::Boolean, "0", 119, "MultiBackupSetting"},
        {"LOGOPTIONS", "NoOverwriteQSLConfirmed", StoredKeyForm::Boolean, "0", 121, "NoOverwriteCardConfirmed"},
    };
}

// A linear search by exact, case-sensitive key that returns null for an unknown name. The pointer
// refers into the static table, so it stays valid for the life of the program.
const StoredProgramKey* storedKeyNamed(const char* key)
{
    for (const StoredProgramKey& k : storedProgramKeys())
        if (qstrcmp(k.key, key) == 0)
            return &k;
    return nullptr;
}

} // namespace

const std::vector<StoredProgramKey>& storedProgramKeys()
{
    // Built on the first call only; every later call returns the same vector.
    static const std::vector<StoredProgramKey> keys = makeStoredKeys();
    return keys;
}

QString storedProgramKeyValue(const StoredProgramKey& key)
{
    const QString text = userconfig::iniGet(QLatin1String(key.section), QLatin1String(key.key));
    // Whitespace-only text counts as missing, so "  " gives the default "0".
    if (text.trimmed().isEmpty())
        return QString::fromLatin1(key.defaultValue);
    if (key.form == StoredKeyForm::Boolean)
        return userconfig::boolText(TextToBoolean(text));
    try {
        return QString::number(userconfig::toWhole(text));
    } catch (const QvError&) {
        // No number (or none of 16 bits): the reader leaves the default.
        return QString::fromLatin1(key.defaultValue);
    }
}

int backupDbSetting()
{
    // Dereferenced without a check; "BackupDB" is in the table, so the lookup finds it.
    return storedProgramKeyValue(*storedKeyNamed("BackupDB")).toInt();
}

void writeStoredProgramKeys()
{
    for (const StoredProgramKey& k : storedProgramKeys()) {
        // Each key gets a fresh trap, so a failing key is reported under its own step and the loop
        // goes on to the next one.
        ErrorTrap t(QStringLiteral("Sub_WriteUserSettings_"));
        t.step(k.writeStep);
        t.run([&] { userconfig::iniSet(QLatin1String(k.section), QLatin1String(k.key), storedProgramKeyValue(k)); });
    }
}

} // namespace qv
