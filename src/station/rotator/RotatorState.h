#pragma once

#include <functional>

namespace qv::rotator {

// The main toolbar's rotate button pictures.
inline constexpr int kPictureStill = 83;
inline constexpr int kPictureTurning = 84;

// The rotator state the program shares: the window has polled its controller,
// a PstRotator turn awaits its arrival, and what the toolbar's rotate button
// shows. The frame follows the picture through onPicture.
struct RotatorState {
    bool RotatorWindowPolling = false;
    bool RotatorTurnPending = false;
    int picture = kPictureStill;
    bool mixedLook = false;   // an ARSWIN or LP-Rotor turn is awaited
    std::function<void(int picture, bool mixed)> onPicture;

    void setPicture(int p)
    {
        picture = p;
        if (onPicture)
            onPicture(picture, mixedLook);
    }
    void setMixedLook(bool on)
    {
        mixedLook = on;
        if (onPicture)
            onPicture(picture, mixedLook);
    }
};

RotatorState& rotatorState();

} // namespace qv::rotator
