#include "entry/RotatorLabel.h"

#include "convert/LikePattern.h"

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
        if (okReported && okAsked && std::fabs(reported - asked) <= 5.0) {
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
