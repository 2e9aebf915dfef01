/*
 * Keeps one shared robot state, made on first use, with lamp and stop actions on it.
 */
#include "awards/RobotState.h"

namespace qv {

RobotState& robotState()
{
    static RobotState state;
    return state;
}

void FlashRobotLamp(RobotState& robot, const QColor& colour)
{
    // With no lamp callback set, a flash does nothing.
    if (robot.lamp)
        robot.lamp(colour);
}

void StopRobot(RobotState& robot)
{
    robot.command5Caption = QStringLiteral("START");
}

} // namespace qv
