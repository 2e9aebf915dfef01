/*
 * Maps section QVNET of the settings file to QvnetSettings and back, with the password kept in the
 * secret store, and builds the command that asks a node for recent spots. read fills defaults in
 * for empty keys, and write stores every field, so a read followed by a write puts those defaults
 * into the file.
 */
#include "cluster/link/QvnetSettings.h"

#include "platform/SecretStore.h"
#include "settings/SettingsStore.h"

namespace qv {

namespace {
const QString kQvnetSection = QStringLiteral("QVNET");
}

QString qvnetPasswordKey()
{
    return QStringLiteral("QVNET/LogOnPassword");
}

QvnetSettings QvnetSettings::read(const QString& operatorCallsign)
{
    QvnetSettings s;
    auto text = [](const char* key) { return GetINIValue(QLatin1String(key), kQvnetSection); };
    s.address = text("Address");
    s.site = text("Site");
    bool ok = false;
    // A Port that is not a whole number leaves port at 0.
    const int port = text("Port").toInt(&ok);
    if (ok)
        s.port = port;
    s.logOnCallsign = text("LogOnCallsign");
    // An empty LogOnCallsign falls back to the operator's call, which a later write stores in the
    // file.
    if (s.logOnCallsign.isEmpty())
        s.logOnCallsign = operatorCallsign;
    // A password left in the file by an older version moves to the secret store.
    const QString inFile = text("LogOnPassword");
    // The file copy is cleared only when the secret store accepted it; either way this read uses
    // the value from the file.
    if (!inFile.isEmpty()) {
        if (SecretStore::instance().set(qvnetPasswordKey(), inFile))
            SetINIValue(QString(), QStringLiteral("LogOnPassword"), kQvnetSection);
        s.password = inFile;
    } else {
        s.password = SecretStore::instance().value(qvnetPasswordKey());
    }
    s.keepAlive = TextToBoolean(text("KeepAlive"));
    // Empty keys keep the struct defaults, "5" and "10".
    if (!text("KeepAlivePeriod").isEmpty())
        s.keepAlivePeriod = text("KeepAlivePeriod");
    for (int n = 0; n < 8; ++n)
        s.commands[n] = GetINIValue(QStringLiteral("CMD_%1").arg(n), kQvnetSection);
    // Only the first two command slots get defaults; slots 2 to 7 stay empty when unset.
    if (s.commands[0].isEmpty())
        s.commands[0] = QStringLiteral("SH/DX");
    if (s.commands[1].isEmpty())
        s.commands[1] = QStringLiteral("SH/AN");
    s.clusterType = text("ClusterType");
    if (!text("NumRetroSpots").isEmpty())
        s.numRetroSpots = text("NumRetroSpots");
    s.retroSpotsBand = text("RetroSpotsBand");
    // RetroFetch is on unless the key is exactly "0", so a missing key means on.
    s.retroFetch = text("RetroFetch") != QLatin1String("0");
    return s;
}

void QvnetSettings::write() const
{
    SetINIValue(address, QStringLiteral("Address"), kQvnetSection);
    SetINIValue(site, QStringLiteral("Site"), kQvnetSection);
    SetINIValue(QString::number(port), QStringLiteral("Port"), kQvnetSection);
    SetINIValue(logOnCallsign, QStringLiteral("LogOnCallsign"), kQvnetSection);
    // An empty password removes the stored secret rather than storing an empty one.
    if (password.isEmpty())
        SecretStore::instance().remove(qvnetPasswordKey());
    else
        SecretStore::instance().set(qvnetPasswordKey(), password);
    SetINIValue(keepAlive ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("KeepAlive"), kQvnetSection);
    SetINIValue(keepAlivePeriod, QStringLiteral("KeepAlivePeriod"), kQvnetSection);
    for (int n = 0; n < 8; ++n)
        SetINIValue(commands[n], QStringLiteral("CMD_%1").arg(n), kQvnetSection);
    SetINIValue(clusterType, QStringLiteral("ClusterType"), kQvnetSection);
    SetINIValue(numRetroSpots, QStringLiteral("NumRetroSpots"), kQvnetSection);
    SetINIValue(retroSpotsBand, QStringLiteral("RetroSpotsBand"), kQvnetSection);
    SetINIValue(retroFetch ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("RetroFetch"), kQvnetSection);
}

// With count "10" and band "20", type " DXSpider " gives "sh/fdx/10 on 20m", and an empty or
// unknown type gives "sh/dx 20", dropping the count. Without a band the result is "sh/fdx" plus
// any "/count".
QString getLastSpots(const QString& count, const QString& band, const QString& clusterType)
{
    QString cmd = QStringLiteral("sh/fdx");
    if (!count.isEmpty())
        cmd += u'/' + count;
    if (band.isEmpty())
        return cmd;
    // Types match exactly after trimming and lower-casing.
    const QString t = clusterType.trimmed().toLower();
    static const QStringList spaced = {"ar-cluster", "ar cluster", "arcluster", "cc-cluster",
                                       "cc cluster", "cccluster", "wincluster"};
    static const QStringList spider = {"dxspider", "dx-spider", "dx spider"};
    if (spaced.contains(t))
        return cmd + u' ' + band;
    if (spider.contains(t))
        return cmd + QStringLiteral(" on ") + band + u'm';
    return QStringLiteral("sh/dx ") + band;
}

} // namespace qv
