#pragma once

#include <QString>

namespace qv {

// Which rotator control the station uses and how its outside program starts
// (section LOGOPTIONS). The options dialog's Rotor tab changes it; the toolbar's
// rotate button, the entry window's rotator label and the pop-up menus' "Rotate
// to" entries follow it.
struct RotatorChoice {
    // 0 none, 1 the internal controller, 2 ARSWIN, 3 LP-Rotor, 4 PstRotator, 5 PstRotatorAZ.
    int RotatorType = 0;                    // RotorType
    bool InternalRotatorSetting = false;    // UseInternalRotator
    bool ArsAutoStart = false;              // RunARS: start the outside program with the entry window
    QString RotatorProgramPathSetting;      // ARSPath
    bool RotatorOn = false;                 // RotatorOn: the rotate button is shown
};

RotatorChoice& rotatorChoice();

// The stored text of RotorType as a rotator type: a whole number 0..5, else 0.
int rotatorTypeFromText(const QString& text);

// Read and written with the rest of the user configuration.
void readRotatorChoice();
void writeRotatorChoice();

} // namespace qv
