#include "rig/links/serial/ComPortMap.h"

#include "settings/SettingsStore.h"

namespace qv::rig {

QString comPortDevice(const QString& portText, QString* why)
{
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port < 1) {
        if (why)
            *why = QStringLiteral("no port number");
        return {};
    }
    const QString device = GetINIValue(QStringLiteral("COM%1").arg(port), QStringLiteral("COMPORTS")).trimmed();
    if (device.isEmpty() && why)
        *why = QStringLiteral("COM%1 has no device in [COMPORTS]").arg(port);
    return device;
}

void setComPortDevice(int port, const QString& device)
{
    SetINIValue(device, QStringLiteral("COM%1").arg(port), QStringLiteral("COMPORTS"));
}

} // namespace qv::rig
