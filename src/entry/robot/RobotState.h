#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace qv {

struct MenuFollowUp;

// What the award updates read and change of the Log Check Robot panel of the
// entry window and of the LoTW manager. While the panel is closed (no page
// visible, "Auto" unticked) every update asks; the robot's panel keeps these
// fields as its boxes and buttons stand.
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
    // The robot's check boxes by objectName (chkDXCC, chkWAE, chkAutoRobot, ...):
    // enabled, ticked. A box not listed is enabled and unticked.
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
