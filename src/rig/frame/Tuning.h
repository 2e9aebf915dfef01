#pragma once

#include <QString>

namespace qv::rig {

class RigWindow;
struct RigMemoryTraits;
struct RigWindowTraits;

// One unit of the step count is 100 Hz; the result is not rounded to the step
// and never below 0.
double incrementFreq(double mhz, long step, bool up);

// The step an arrow sets (UpDown1 .. UpDown5: 1 kHz, 10 kHz, 100 kHz, 1 MHz, 100 Hz).
long arrowTuneStep(int updown);

// Ctrl+Left and Ctrl+Right: the step times ten up to 10 MHz, divided by ten
// down to 100 Hz.
long widerStep(long step);
long finerStep(long step);

// Whether the older Yaesu rig type tunes from the arrows and keys (types 1 to
// 5, 7, 8, 9, 10, 100, 1000; 99 and any other send nothing).
bool yaesuTypeTunes(int rigType);

// "SSB" as the rig hears it: LSB below 14 MHz, USB from 14 MHz; any other
// mode unchanged. With exactCase only "SSB" in capitals is taken.
QString sidebandFor(const QString& mode, double mhz, bool exactCase = false);

// The Ten-Tec file transport's mode: "USB", "SSB" and "LSB" (any case) become
// LSB below 14 MHz and USB from 14 MHz; any other mode unchanged.
QString USBLSB(const QString& mode, double mhz);

// After an arrow (updown 1..5) or a key step (updown 0) has set `Freq` and the
// display: the new frequency to the radio by the window's path, then, for the
// arrows that have it, the sideband across 14 MHz. modeText is txtMode's.
// offset is the transverter offset in effect (older Yaesu #2's IF guard).
void sendTuningStep(RigWindow& w, const RigWindowTraits& t, const RigMemoryTraits& m, int updown, bool up,
                    const QString& modeText, double offset);

// Older Yaesu #2: with the transverter on, a step is sent only on its IF band.
bool ifGuardPasses(const RigMemoryTraits& m, double freq, double offset);

} // namespace qv::rig
