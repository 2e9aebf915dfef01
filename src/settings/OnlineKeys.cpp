/*
 * Reads and writes the online settings listed in OnlineKeys.h: account and option rows through the
 * settings file, secrets through the secret store. The address helpers swap "\" and "/" in both
 * directions.
 */
#include "settings/OnlineKeys.h"

#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"

namespace qv {

QString onlineSetting(const OnlineKey& k)
{
    const QString v = GetINIValue(QLatin1String(k.key), QLatin1String(k.section));
    // A null result gives the row's default. An empty stored value is not null, so it is returned
    // as it is.
    return v.isNull() ? QString::fromUtf8(k.defaultValue) : v;
}

bool onlineSwitch(const OnlineKey& k)
{
    const QString v = onlineSetting(k).trimmed();
    // Only "-1", "1" and "true" in any case, after trimming, mean on. "0", "yes" or empty mean
    // off.
    return v == QLatin1String("-1") || v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

void setOnlineSetting(const OnlineKey& k, const QString& value)
{
    SetINIValue(value, QLatin1String(k.key), QLatin1String(k.section));
}

void setOnlineSwitch(const OnlineKey& k, bool on)
{
    // On is written as "-1", which onlineSwitch reads back as true.
    setOnlineSetting(k, on ? QStringLiteral("-1") : QStringLiteral("0"));
}

QString onlineSecret(const char* key) { return SecretStore::instance().value(QLatin1String(key)); }

bool setOnlineSecret(const char* key, const QString& value)
{
    if (value.isEmpty())
        return SecretStore::instance().remove(QLatin1String(key));
    return SecretStore::instance().set(QLatin1String(key), value);
}

bool isAddressKey(const OnlineKey& k)
{
    // Goes by the key name, e.g. "ClubLogAPIURL" counts and "CL_Email" does not.
    return QLatin1String(k.key).endsWith(QLatin1String("URL"), Qt::CaseInsensitive);
}

QString addressForDisplay(const QString& stored)
{
    QString t = stored;
    return t.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString addressForStore(const QString& shown)
{
    QString t = shown;
    return t.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

} // namespace qv
