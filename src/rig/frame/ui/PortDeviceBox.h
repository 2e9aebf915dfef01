#pragma once

#include <QComboBox>

namespace qv::rig {

// The box that names the device behind a COM number: the serial devices the
// system lists to pick from, or a path typed in (a pty, a /dev/serial/by-id
// link). The rig windows and the keyer window use it alike; what a chosen
// device does (kept for the port, the port opened again) is the window's.
class PortDeviceBox : public QComboBox {
    Q_OBJECT
public:
    explicit PortDeviceBox(QWidget* parent = nullptr);

    // Lists the devices and shows the one the port names now (without a
    // deviceChosen).
    void showDevices(const QStringList& devices, const QString& current);

Q_SIGNALS:
    // A device picked from the list, or a path typed and Entered; never empty.
    void deviceChosen(const QString& path);
};

} // namespace qv::rig
