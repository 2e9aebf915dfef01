#pragma once

#include <QString>

namespace qv::rig {

// The operator's COM numbers reach devices through [COMPORTS] COMn = path
// ("/dev/ttyUSB0"). A port text that is no number, or a number with no
// device, gives an empty path and the reason in `why`.
QString comPortDevice(const QString& portText, QString* why = nullptr);
void setComPortDevice(int port, const QString& device);

} // namespace qv::rig
