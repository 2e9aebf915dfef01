#pragma once

// Where "Show Missing Windows" puts each window it knows of: a fixed, known
// layout in twips (relative to the frame's client area), so a window that was
// moved off the screen or shrunk out of sight comes back.
#include <span>

namespace qv {

struct LostWindowPlace {
    // Values that are not numbers of twips.
    static constexpr double Keep = -1;           // the window keeps its own
    static constexpr double PageBottom = -2;     // under the log page
    static constexpr double PageLeft = -3;       // the log page's left
    static constexpr double PageWidth = -4;      // the log page's width
    static constexpr double EntryWidth = -5;     // the entry window's width

    const char* window;   // object name, matched without regard to case
    bool always;          // placed even when not open (the three main windows)
    double top;
    double left;
    double width;
    double height;
    bool front;           // brought in front of the others
    bool gridRows = false; // its grid's rows set to 225 twips
};

// In the order they are placed; the last brought to the front ends in front.
std::span<const LostWindowPlace> lostWindowPlaces();

} // namespace qv
