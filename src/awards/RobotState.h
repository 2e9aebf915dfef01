#pragma once

// The robot's state belongs to the Log Check Robot of the entry window.
#include "entry/robot/RobotState.h"
