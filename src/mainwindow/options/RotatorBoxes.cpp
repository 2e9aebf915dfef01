/*
 * Holds the Rotor tab's box rules as plain state. click ticks one box, clears the others and sets
 * the rotator type and the enable flags; unticking the last ticked box switches them all off. fill
 * calls click, so a filled tab matches the operator's own ticks.
 */
#include "mainwindow/options/RotatorBoxes.h"

namespace qv {

void RotatorBoxes::click(int box, bool on)
{
    // Boxes outside 0..4 are ignored.
    if (box < 0 || box > 4)
        return;
    ticked[size_t(box)] = on;
    if (on) {
        buttonShown = true;
        autostartEnabled = true;
        pathLabelEnabled = true;
        if (box == 0) {
            for (int i = 1; i < 5; ++i)
                ticked[size_t(i)] = false;
            internalSetting = true;
            rotatorType = 1;
        } else {
            pathBoxEnabled = true;
            for (int i = 1; i < 5; ++i)
                if (i != box)
                    ticked[size_t(i)] = false;
            // For example, box 3 gives type 4.
            rotatorType = box + 1;
            ticked[0] = false;
        }
        return;
    }
    // While another box is still ticked, an untick changes nothing else.
    for (bool t : ticked)
        if (t)
            return;
    buttonShown = false;
    pathLabelEnabled = false;
    autostartEnabled = false;
    autostart = false;
    rotatorType = 0;
    if (box == 0)
        internalSetting = false;
    else
        pathBoxEnabled = false;
}

void RotatorBoxes::labelClick()
{
    if (ticked[3]) {
        buttonShown = true;
        autostartEnabled = true;
        pathLabelEnabled = true;
        pathBoxEnabled = true;
        ticked[1] = false;
        ticked[2] = false;
        return;
    }
    for (bool t : ticked)
        if (t)
            return;
    buttonShown = false;
    pathLabelEnabled = false;
    pathBoxEnabled = false;
    autostartEnabled = false;
}

void RotatorBoxes::fill(int type, bool internal, bool autostartSetting)
{
    autostart = autostartSetting;
    if (type >= 1 && type <= 5)
        click(type - 1, true);
    else
        autostart = false;
    // Ticking the internal box afterwards unticks the type's box and sets type 1, so fill(4, true,
    // x) ends with only box 0 ticked and rotatorType 1.
    if (internal)
        click(0, true);
}

} // namespace qv
