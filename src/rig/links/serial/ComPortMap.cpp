/*
 * Maps the program's COM port numbers to device paths kept under [COMPORTS] in the settings. It
 * also lists the serial devices present and checks a chosen path before storing it.
 */
#include "rig/links/serial/ComPortMap.h"

#include "settings/SettingsStore.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include <sys/stat.h>

namespace qv::rig {

QString comPortDevice(const QString& portText, QString* why)
{
    bool ok = false;
    const int port = portText.trimmed().toInt(&ok);
    // Only a positive integer counts: "3" looks up COM3, while "0", "-1" or "COM3" give an empty
    // device and a reason.
    if (!ok || port < 1) {
        if (why)
            *why = QStringLiteral("no port number");
        return {};
    }
    const QString device = GetINIValue(QStringLiteral("COM%1").arg(port), QStringLiteral("COMPORTS")).trimmed();
    // why is written only on failure; an empty entry still returns an empty device.
    if (device.isEmpty() && why)
        *why = QStringLiteral("COM%1 has no device in [COMPORTS]").arg(port);
    return device;
}

void setComPortDevice(int port, const QString& device)
{
    // This writes to the settings only; takePortDevice also saves them to disk.
    SetINIValue(device, QStringLiteral("COM%1").arg(port), QStringLiteral("COMPORTS"));
}

QStringList serialDevices()
{
    QStringList out;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        out << p.systemLocation();
    // Sorted so the list comes in a steady order, with any duplicates removed.
    out.sort();
    out.removeDuplicates();
    return out;
}

bool isSerialDevicePath(const QString& path, QString* why)
{
    auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString p = path.trimmed();
    if (!p.startsWith(QLatin1Char('/')))
        return refuse(QStringLiteral("\"%1\" is no device path").arg(p));
    const QFileInfo info(p);
    if (!info.exists())
        return refuse(QStringLiteral("%1 does not exist").arg(p));
    struct stat st {};
    // The canonical path resolves links, so a link to a character device passes while a regular
    // file is refused.
    if (::stat(QFile::encodeName(info.canonicalFilePath()).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return refuse(QStringLiteral("%1 is no serial device").arg(p));
    return true;
}

bool takePortDevice(int port, const QString& path, QString* why)
{
    // An invalid path stores nothing and leaves the reason in why.
    if (!isSerialDevicePath(path, why))
        return false;
    setComPortDevice(port, path);
    // The operator's choice survives a crash: the settings go to disk now.
    SaveINIFile();
    return true;
}

} // namespace qv::rig
