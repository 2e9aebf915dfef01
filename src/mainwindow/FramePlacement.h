#pragma once

#include "mainwindow/SettingsAccess.h"

namespace qv {

// Where the frame (LOGMDI) opens: [LOGPAGEVIEW] appLeft, appTop, appHeight and
// appWidth in twips, appWindow "0" for the normal state, anything else
// maximised. Kept apart from the window so the rules can be checked alone.
struct FramePlacement {
    double left = 0;
    double top = 0;
    double height = 0;
    double width = 0;
    bool maximised = true;
};

// The stored place; missing or unreadable measures give the screen less 2000
// twips for the size and 0 for the corner; the state is maximised unless "0".
FramePlacement readFramePlacement(const SettingsAccess& settings, double screenWidth, double screenHeight);

// The frame as it closes: the left always (at -120 when it went further left
// on a single monitor, where it could not be seen); top and size only from the
// normal state, so a maximised frame keeps its earlier normal place; the state
// "0" or "2".
void writeFramePlacement(const SettingsAccess& settings, const FramePlacement& frame, int monitors);

// True when the frame lies off the only screen: its corner above or left of
// -150, or less than 2000 twips of it on the screen. With two monitors or more
// a frame may stand anywhere.
bool frameIsLost(const FramePlacement& frame, double screenWidth, double screenHeight, int monitors);

} // namespace qv
