#pragma once

#include <QChar>

namespace qv {

// The slashed zero (Ø) that cards and labels print in place of 0 in calls,
// when the operator asks for it.
inline const QChar kLatinZero(0x00D8);

} // namespace qv
