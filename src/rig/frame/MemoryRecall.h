#pragma once

#include <QString>

#include <optional>

namespace qv::rig {

class RigWindow;
struct RigWindowTraits;

// Where a memory click tunes: the rig's own frequency for the caption's
// (display) frequency. With a transverter offset in effect a memory off the
// transverter's IF band is not tuned (nullopt); so is a caption that is no
// frequency above 0.
std::optional<double> recallFrequency(double captionMHz, double transverterOffset);

// Sends a recalled memory: `Freq` (already set on the window) and the
// memory's mode, by the window's row of the send table. An "SSB" memory goes
// out as LSB below 14 MHz and USB from 14 MHz.
void sendMemory(RigWindow& w, const RigWindowTraits& t, const QString& mode, bool exactCase = false);

} // namespace qv::rig
