#pragma once

// A framed window moved out from over a rectangle the operator reads (see
// PlaceBeside.h for the rest of the placing).
#include <QList>
#include <QRect>

class QWidget;

namespace qv {

// Moves a framed top-level window out from over `avoid` (screen
// co-ordinates) to the side of it inside `area` that leaves it the most of
// its size, nearest its place among equals; shrunk to that side's room where
// it must, never below its least size. True when it stands clear (or stood
// clear already); false, and left where it was, when no side has room.
bool standClearOf(QWidget* window, const QRect& avoid, const QRect& area);

// Moves a top-level window, inside `area`, to the place where its frame
// covers nothing of `keepClear` and as little of `inSight` as it can (the
// nearest to where it stands among equal places); where every place at its
// size hides some of them, shrunk (to half its width and height at least)
// into the largest room that hides none. Nothing where it covers none of
// them now. All in screen co-ordinates.
void placeHidingLeast(QWidget* window, const QRect& keepClear, const QList<QRect>& inSight, const QRect& area);

} // namespace qv
