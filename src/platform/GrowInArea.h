#pragma once

class QWidget;

namespace qv {

// Widens a window (the frame's child window holding it, when it is one) so
// its contents get `width` pixels, as far as the area it stands in allows:
// moved left first where the area's right edge is nearer. Never narrows it.
void widenWithinArea(QWidget* window, int width);

} // namespace qv
