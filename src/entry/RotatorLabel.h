#pragma once

#include <QString>

namespace qv {

// What a new bearing report in the rotator label means for a pending turn.
struct RotatorReport {
    bool turnEnded = false;     // the label's pending bearing (Tag) is emptied
    bool showIdleImage = false; // PstRotator: button 12 shows its idle picture
    enum class Indication { Keep, Off, Toggle } indication = Indication::Keep;
    bool operator==(const RotatorReport&) const = default;
};

// rotatorType: 4 and 5 are the PstRotator programs (a turn ends within 5 degrees
// either side of the bearing asked for, rotateTo); the others compare the report
// with the pending bearing (pendingTag, a pattern) and flash while turning.
RotatorReport rotatorLabelChanged(int rotatorType, const QString& caption, const QString& rotateTo,
                                  const QString& pendingTag);

} // namespace qv
