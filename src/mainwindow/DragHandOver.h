#pragma once

#include <QString>

namespace qv {

// The callsign the log page hands to another window by drag: set when the
// left button goes down on a QSO row, cleared when it comes up over the log
// page (or a drag ends). The DX hunter's tabs read it.
struct DragHandOver {
    QString DragCallsign;
    bool DragCallsignActive = false;
    void clear()
    {
        DragCallsign.clear();
        DragCallsignActive = false;
    }
};

DragHandOver& dragHandOver();

} // namespace qv
