/*
 * Reads the upload services' addresses and accounts from the settings. onlineAddress tidies a
 * configured address and passes it through addressAllowed, which turns anything not allowed into
 * an empty QUrl. currentUploadAccounts gathers the accounts, secrets and addresses into one
 * UploadAccounts.
 */
#include "online/uploads/OnlineSettings.h"

#include "convert/SystemInfo.h"
#include "entry/EntryContext.h"
#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"
#include "settings/UserConfig.h"

#include <QHostAddress>

namespace qv {

bool addressAllowed(const QUrl& url)
{
    // An address without a host is refused, whatever its scheme.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    // HTTPS passes for any host. Any scheme other than http is refused.
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress a;
    return a.setAddress(host) && a.isLoopback();
}

QUrl onlineAddress(const OnlineKey& k)
{
    QString t = onlineSetting(k).trimmed();
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Base addresses are joined with a path that starts with "/"; the QSL Desk
    // API address is joined with "qso?..." and so keeps its closing "/"; the Club
    // Log address is the whole real-time address.
    const QLatin1String key(k.key);
    if (key == QLatin1String("QSLDeskURL")) {
        if (!t.endsWith(QLatin1Char('/')))
            t += QLatin1Char('/');
    } else if (key != QLatin1String("ClubLogAPIURL")) {
        while (t.endsWith(QLatin1Char('/')))
            t.chop(1);
    }
    const QUrl url(t);
    // An address that is not allowed comes back empty, not as typed.
    return addressAllowed(url) ? url : QUrl();
}

UploadAccounts currentUploadAccounts()
{
    using namespace onlinekeys;
    UploadAccounts a;
    a.eqslUser = onlineSetting(EqslUser);
    a.eqslPassword = onlineSecret(onlinesecrets::EqslPassword);
    a.eqslStationAccounts = onlineSwitch(EqslUseStation);
    a.stationCallsign = logContext().StationCallsign;
    a.operatorCallsign = userConfig().identity.OperatorCallsign;
    a.hrdLogCallsign = onlineSetting(HrdLogCallsign);
    a.hrdLogCode = onlineSecret(onlinesecrets::HrdLogCode);
    a.qrzLogCallsign = onlineSetting(QrzLogCallsign);
    a.qrzLogKey = onlineSecret(onlinesecrets::QrzLogKey);
    a.hamQthCallsign = onlineSetting(HamQthCallsign);
    a.hamQthPassword = onlineSecret(onlinesecrets::HamQthPassword);
    // A QSL Desk key set in the log context takes precedence over the stored secret.
    a.qslDeskKey = logContext().QslDeskApiKey.isEmpty() ? onlineSecret(onlinesecrets::QslDeskKey) : logContext().QslDeskApiKey;
    a.clubLogEmail = onlineSetting(ClubLogEmail);
    a.clubLogPassword = onlineSecret(onlinesecrets::ClubLogPassword);
    a.clubLogApiKey = onlineSecret(onlinesecrets::ClubLogApiKey).trimmed();
    a.programVersion = GetProgramVersion(false);
    a.eqslUrl = onlineAddress(EqslUrl);
    a.hrdLogUrl = onlineAddress(HrdLogUrl);
    a.qrzLogUrl = onlineAddress(QrzLogUrl);
    a.hamQthUrl = onlineAddress(HamQthUrl);
    a.qslDeskUrl = onlineAddress(QslDeskUrl);
    a.clubLogUrl = onlineAddress(ClubLogUrl);
    return a;
}

} // namespace qv
