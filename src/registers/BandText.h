#pragma once

#include <QString>

namespace qv {

// The log and the award registers keep a band in single precision, so 1.8
// reads back as 1.7999999523. Its text is the shortest one that reads back as
// the same single-precision value: "1.8", "0.136", "10368", with a point.
QString singleBandText(double band);

} // namespace qv
