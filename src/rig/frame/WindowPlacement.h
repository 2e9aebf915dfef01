#pragma once

#include <QPoint>
#include <QRect>

namespace qv::rig {

// Where a window of the given frame goes so that it does not cover `avoid`
// (the log entry's fields): where it is when it covers nothing; else right of
// `avoid`, left of it, below it, above it, the first place that lies wholly on
// `screen`; when none does, the place on the screen that covers least of it,
// the nearest among equals (so that placing it again leaves it there).
QPoint placeBeside(const QRect& window, const QRect& avoid, const QRect& screen);

} // namespace qv::rig
