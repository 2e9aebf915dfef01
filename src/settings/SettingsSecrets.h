#pragma once

#include <QString>

namespace qv {

// Passwords, upload codes and keys the settings file has keys for. The program
// keeps them in the secret store (under the key's name), never in Quorvane.ini
// and so never in a back-up of it.
struct SettingsSecretKey {
    const char* section;
    const char* key;
};

// The secret-store entry of the Club Log application key ([USER] ClublogAPIKey
// of older settings files).
inline constexpr const char* ClubLogApiKeySecret = "ClubLogAPIKey";

// Every settings key that holds a secret.
const SettingsSecretKey* settingsSecretKeysBegin();
const SettingsSecretKey* settingsSecretKeysEnd();

// Moves the secrets a loaded settings file holds (a file from an older version,
// one taken over from another installation, one edited by hand) into the secret
// store and empties their keys in the settings store, so the next save writes
// the file without them. A secret the store already holds wins over the file's copy.
// A secret the store cannot take stays where it was (nothing is lost) and the
// failure is written to the error log without its value. Returns how many moved.
int moveSecretsOutOfSettings();

// The Club Log application key from the secret store (empty when none).
QString clubLogApiKey();
bool setClubLogApiKey(const QString& key);

} // namespace qv
