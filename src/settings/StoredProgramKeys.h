#pragma once

#include <QString>

#include <vector>

namespace qv {

// Program-wide options of [LOGOPTIONS] that live in the settings store itself
// (the windows that use them read the store when they act): the backups at
// shut-down, the quit prompt, the callbook additions and the card-confirmed
// rule of the award updates. WriteUserSettings writes each back in its
// written form, so a missing or unreadable value reaches the file as its
// default.
enum class StoredKeyForm {
    WholeNumber,   // a number, "0" when it is none
    Boolean,       // "-1" or "0"; read as on for "-1", "1" and "True"
};

struct StoredProgramKey {
    const char* section;
    const char* key;
    StoredKeyForm form;
    const char* defaultValue;
    int writeStep;       // the writer's step, for its error line
    const char* value;   // the program's name for the value
};

const std::vector<StoredProgramKey>& storedProgramKeys();

// The stored text in the key's written form (its default when missing or
// unreadable as that form).
QString storedProgramKeyValue(const StoredProgramKey& key);

// BackupDBSetting: kept and written back; nothing else uses it.
int backupDbSetting();

// Writes every key back in its written form (a step of WriteUserSettings).
void writeStoredProgramKeys();

} // namespace qv
