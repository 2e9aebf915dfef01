#include "rig/frame/ui/PortDeviceBox.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qv::rig {

PortDeviceBox::PortDeviceBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName(QStringLiteral("cmbComDevice"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(14);
    const auto choose = [this](const QString& text) {
        const QString device = text.trimmed();
        if (!device.isEmpty())
            Q_EMIT deviceChosen(device);
    };
    // A listed device is picked (or typed and Entered) through the list; a
    // path the list does not hold is taken on Enter.
    connect(this, &QComboBox::textActivated, this, choose);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this, choose] {
        const QString t = lineEdit()->text();
        if (findText(t) < 0)
            choose(t);
    });
}

void PortDeviceBox::showDevices(const QStringList& devices, const QString& current)
{
    const QSignalBlocker block(this);
    clear();
    addItems(devices);
    setCurrentIndex(-1);
    setEditText(current);
}

} // namespace qv::rig
