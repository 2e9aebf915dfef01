#include "settings/SettingsSecrets.h"

#include "platform/SecretStore.h"
#include "settings/ErrorLog.h"
#include "settings/SettingsStore.h"

#include <iterator>

namespace qv {

namespace {

// Sections as the settings file has always kept them. Key names are compared
// without regard to case, so "ClublogAPIKey" of older files is found too.
constexpr SettingsSecretKey kSecretKeys[] = {
    {"USER", ClubLogApiKeySecret},   {"USER", "eQSLPassword"},        {"LOGOPTIONS", "CL_Password"},
    {"LOGOPTIONS", "HRDLogCode"},    {"LOGOPTIONS", "QRZLogKey"},     {"MENUOPTIONS", "HamQTHLogPassword"},
    {"USER", "QRZPW"},               {"USER", "HamQTHPW"},            {"USER", "QRZCQPW"},
};

} // namespace

const SettingsSecretKey* settingsSecretKeysBegin() { return std::begin(kSecretKeys); }
const SettingsSecretKey* settingsSecretKeysEnd() { return std::end(kSecretKeys); }

int moveSecretsOutOfSettings()
{
    int moved = 0;
    for (const SettingsSecretKey& k : kSecretKeys) {
        const QString key = QLatin1String(k.key);
        const QString section = QLatin1String(k.section);
        const QString value = GetINIValue(key, section).trimmed();
        if (value.isEmpty())
            continue;
        SecretStore& store = SecretStore::instance();
        if (!store.get(key).has_value() && !store.set(key, value)) {
            ErrorLog(QStringLiteral("Sub_MoveSecretsOutOfSettings"), 70,
                     QStringLiteral("The secret store did not take ") + section + QLatin1Char('/') + key
                         + QStringLiteral("; it stays in the settings file"));
            continue;
        }
        // The key stays, empty: the file no longer holds the secret.
        SetINIValue(QString(), key, section);
        ++moved;
    }
    return moved;
}

QString clubLogApiKey() { return SecretStore::instance().value(QLatin1String(ClubLogApiKeySecret)).trimmed(); }

bool setClubLogApiKey(const QString& key)
{
    const QString k = key.trimmed();
    SecretStore& store = SecretStore::instance();
    return k.isEmpty() ? store.remove(QLatin1String(ClubLogApiKeySecret))
                       : store.set(QLatin1String(ClubLogApiKeySecret), k);
}

} // namespace qv
