#pragma once

// A framed window moved out from over a rectangle the operator reads (see
// PlaceBeside.h for the rest of the placing).
#include <QRect>

class QWidget;

namespace qv {

// Moves a framed top-level window out from over `avoid` (screen
// co-ordinates) to the side of it inside `area` that leaves it the most of
// its size, nearest its place among equals; shrunk to that side's room where
// it must, never below its least size. True when it stands clear (or stood
// clear already); false, and left where it was, when no side has room.
bool standClearOf(QWidget* window, const QRect& avoid, const QRect& area);

} // namespace qv
