#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace qv {

struct MenuFollowUp;

// What the award updates read and change of the Log Check Robot panel of the
// entry window and of the LoTW manager. The robot panel is not part of the
// program yet: the shared state stays closed (no page visible, "Auto" unticked),
// so every update asks; the robot sets these fields when it runs.
struct RobotState {
    bool autoRobot = false;          // chkAutoRobot "Auto"
    bool page1Visible = false;       // LCRFrame
    bool page2Visible = false;       // LCRFrame2
    bool logAll = false;             // chkLCRLogAll "Log All"
    bool flagQslForAnyNew = false;   // chkAutoAddOutgoingQSL "Flag QSL for any NEW"
    bool lotwAutoUpdateAwards = false; // LoTWAutoUpdateAwards (the LoTW manager's "Auto")
    QString command5Caption = QStringLiteral("START"); // START/STOP button
    // The robot lamp AutoLED; unset while the panel does not show one.
    std::function<void(const QColor&)> lamp;
    // The robot's award check boxes (chkDXCC, chkWAE, ...): enabled, ticked.
    struct CheckBox {
        bool enabled = true;
        bool checked = false;
    };
    QHash<QString, CheckBox> checkBoxes;
};

// The program's one robot state.
RobotState& robotState();

// FlashRobotLamp: the lamp takes the colour for a moment (when it is shown).
void FlashRobotLamp(RobotState& robot, const QColor& colour);

// Applies what the award-folder check found to the robot's check boxes
// (EnableCheckBox, ClearCheckBox); menu entries are left to the frame.
void applyRobotFollowUps(RobotState& robot, const std::vector<MenuFollowUp>& followUps);

// Stops a running robot at its next record (Command5 = "START").
void StopRobot(RobotState& robot);

} // namespace qv
