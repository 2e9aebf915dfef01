#pragma once

#include "awards/RobotState.h"

#include <QMessageBox>
#include <QString>

#include <functional>

namespace qv {

// What the updates of this folder share: the robot's automatic mode, the
// question with its buttons, and the rule that a write the operator agreed to
// never fails silently.
struct UpdateQuestion {
    QString text;
    QString title{};                // empty: the default title
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QString sound{};                // PicSnd/<sound>.wav before asking
};

// The robot writes without asking: "Auto" ticked while its first page shows,
// or its second page shows.
inline bool robotWritesAlone(const RobotState& r)
{
    return (r.autoRobot && r.page1Visible) || r.page2Visible;
}

// True when the update is to write: automatic (the lamp flashes in its colour)
// or the operator's Yes. Cancel, and any answer but Yes without a Cancel
// button, stop a running robot.
bool agreeToWrite(RobotState& robot, bool automatic, const QColor& lamp, const UpdateQuestion& q, bool* asked = nullptr);

// Runs one update under its error trap. When the body fails (a register that
// cannot be read or written: locked, damaged, read-only) the operator is told
// "<title> NOT UPDATED: <what>" with the reason, unless the robot runs alone
// and nobody was asked; nothing is half-written since every write is one
// statement.
void runUpdate(const QString& label, const QString& title, const QString& what, bool quiet,
               const std::function<void(bool& asked)>& body);

} // namespace qv
