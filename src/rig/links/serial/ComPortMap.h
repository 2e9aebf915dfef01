#pragma once

#include <QString>
#include <QStringList>

namespace qv::rig {

// The operator's COM numbers reach devices through [COMPORTS] COMn = path
// ("/dev/ttyUSB0"). A port text that is no number, or a number with no
// device, gives an empty path and the reason in `why`.
QString comPortDevice(const QString& portText, QString* why = nullptr);
void setComPortDevice(int port, const QString& device);

// The serial devices the system lists ("/dev/ttyUSB0", "/dev/ttyS0"), sorted.
QStringList serialDevices();

// A path the operator typed may be a serial line: absolute, and a character
// device itself or a link to one (a pty, /dev/serial/by-id/...). Otherwise
// false and the reason in `why`.
bool isSerialDevicePath(const QString& path, QString* why = nullptr);

// The operator's choice of a device for a port: a serial line is kept for it
// and the settings written to disk at once (the choice survives a crash);
// anything else is refused with the reason in `why`.
bool takePortDevice(int port, const QString& path, QString* why = nullptr);

} // namespace qv::rig
