/*
 * Keeps the program's one robot state. It flashes the lamp only when a panel has set one, turns
 * award-folder follow-ups into box states, and stops a walk by resetting the START caption.
 */
#include "entry/robot/RobotState.h"

#include "logdb/AwardCheck.h"

namespace qv {

RobotState& robotState()
{
    static RobotState state;
    return state;
}

void FlashRobotLamp(RobotState& robot, const QColor& colour)
{
    if (robot.lamp)
        robot.lamp(colour);
}

void applyRobotFollowUps(RobotState& robot, const std::vector<MenuFollowUp>& followUps)
{
    for (const MenuFollowUp& f : followUps) {
        if (f.action == MenuFollowUp::EnableCheckBox) {
            robot.checkBoxes[f.name].enabled = true;
        } else if (f.action == MenuFollowUp::ClearCheckBox) {
            // A missing entry is created before it is cleared, so the box reads disabled and
            // unticked.
            RobotState::CheckBox& box = robot.checkBoxes[f.name];
            box.enabled = false;
            box.checked = false;
        }
    }
}

void StopRobot(RobotState& robot)
{
    robot.command5Caption = QStringLiteral("START");
}

} // namespace qv
