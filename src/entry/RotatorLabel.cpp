/*
 * Decides from a new rotator label text whether a pending turn has ended and how the indicator
 * should show it. PstRotator types compare bearings as numbers; the other types match the label
 * against the pending tag as a pattern.
 */
#include "entry/RotatorLabel.h"

#include "convert/LikePattern.h"

#include <algorithm>
#include <cmath>

namespace qv {

RotatorReport rotatorLabelChanged(int rotatorType, const QString& caption, const QString& rotateTo,
                                  const QString& pendingTag)
{
    RotatorReport r;
    if (rotatorType == 4 || rotatorType == 5) {
        bool okReported = false;
        bool okAsked = false;
        const double reported = caption.trimmed().toDouble(&okReported);
        const double asked = rotateTo.trimmed().toDouble(&okAsked);
        // Arrival is the angle between the two, across north too (357 meets 2).
        const double apart = std::fmod(std::fabs(reported - asked), 360.0);
        if (okReported && okAsked && std::min(apart, 360.0 - apart) <= 5.0) {
            r.turnEnded = true;
            r.showIdleImage = true;
        }
        return r;
    }
    if (MatchesLikePattern(caption, pendingTag)) {
        r.turnEnded = true;
        r.indication = RotatorReport::Indication::Off;
    } else {
        r.indication = RotatorReport::Indication::Toggle;
    }
    return r;
}

} // namespace qv
