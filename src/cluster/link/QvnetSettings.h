#pragma once

#include <QString>

#include <array>

namespace qv {

// The telnet link's keys of section QVNET. The site password lives in the
// program's secret store (key "QVNET/LogOnPassword"), never in the settings file.
struct QvnetSettings {
    QString address;
    QString site;
    int port = 0;
    QString logOnCallsign;
    QString password;
    bool keepAlive = false;
    QString keepAlivePeriod = QStringLiteral("5");
    std::array<QString, 8> commands;
    QString clusterType;
    QString numRetroSpots = QStringLiteral("10");
    QString retroSpotsBand;
    bool retroFetch = true;

    // Reads section QVNET (and the password from the secret store); a password
    // still found in the settings file is moved to the secret store.
    static QvnetSettings read(const QString& operatorCallsign);
    // Writes section QVNET (the password to the secret store only).
    void write() const;
};

// The secret store key of the site password.
QString qvnetPasswordKey();

// The retro-spot command for a node software, count and band:
// "sh/fdx/10 on 20m" (DXSpider), "sh/fdx/10 20" (AR/CC/WinCluster), "sh/dx 20".
QString getLastSpots(const QString& count, const QString& band, const QString& clusterType);

} // namespace qv
