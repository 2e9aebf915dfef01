#pragma once

#include <array>

namespace qv {

// The five rotator boxes of the Rotor tab and what they switch, apart from the
// widgets. Box 0 is the internal controller (type 1); boxes 1..4 are the
// outside programs ARSWIN, LP-Rotor, PstRotator and PstRotatorAZ (types 2..5).
// At most one box is ticked after any click.
struct RotatorBoxes {
    std::array<bool, 5> ticked{};
    int rotatorType = 0;
    bool internalSetting = false;
    bool buttonShown = false;        // toolbar button 12 and the entry window's rotator label
    bool autostartEnabled = false;
    bool autostart = false;
    bool pathLabelEnabled = false;
    bool pathBoxEnabled = false;

    // The operator ticks (on) or unticks (off) a box.
    void click(int box, bool on);
    // A click on the label "Rotator Control".
    void labelClick();
    // The tab filled from the running choice: the type's box ticked, then the
    // internal box from its own setting.
    void fill(int type, bool internal, bool autostartSetting);
};

} // namespace qv
