#pragma once

#include <QString>

namespace qv::rig {

// A rig that is the IF of a transverter: the window shows and logs the rig's
// frequency plus the offset, and always tunes the rig with its own frequency.
// An offset is usable only when it has an IF band (22, 42, 116 and 404 MHz on
// 28; 288 and 1152 on 144; 864 on 432): any other would send the rig to 0 Hz.

// What the window does after a choice in the offset list or a click on the
// transverter menu, worked out without the window.
struct TransverterStep {
    bool on = false;             // the transverter is in use
    double offset = 0;           // `TransverterOffset` in effect
    QString caption;             // of `mnuTransvert`
    bool menuVisible = false;
    double freq = 0;             // `Freq` after the IF check
    QString refused;             // why a chosen offset was not put in effect
};

// The rig's own frequency on the transverter's IF: a frequency outside the IF
// band moves to the band's start (28, 144 or 432 MHz). Off (offset 0) or an
// offset without an IF band leaves the frequency alone.
double ifCheckedFreq(double freq, double offset);

// "Transvert 28 + 116".
QString transverterCaption(double offset);

// Choosing an entry of `txtOffset`: an offset with an IF band switches the
// transverter on; "0", a text that is no number or an offset without an IF band
// switches it off and hides the menu (the last one told in `refused`).
TransverterStep chooseOffset(const QString& offsetText, double freq);

// The menu: on goes off (the rig's frequency stays as it is), off goes on with
// the list's offset taken as a whole number of MHz.
TransverterStep toggleTransverter(bool on, const QString& offsetText, double freq);

} // namespace qv::rig
