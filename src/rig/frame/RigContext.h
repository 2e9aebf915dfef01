#pragma once

#include "rig/frame/RigWindowTable.h"

#include <QString>

#include <array>
#include <functional>

namespace qv::rig {

class RigWindow;

// The program-wide rig state: the 28 flags (open and active per window), the
// frequency handed over last, what to log and the rig text for saved QSOs, and
// the open windows themselves. One per program.
class RigContext {
public:
    static RigContext& instance();

    bool RigWindowOpen(int index) const { return open_.at(std::size_t(index)); }
    bool RigWindowActive(int index) const { return active_.at(std::size_t(index)); }
    bool anyOpen() const;

    double RigFreq = 0;
    double RigLogFreq = 0;
    QString RigAddDataText;
    bool RigAddDataToUser = false;
    // The window whose display RigFreq and RigLogFreq came from (-1: none), so
    // that a window whose rig went silent clears only what it handed over.
    int handedOverBy = -1;
    // The band view following the rig (kHz without the transverter offset,
    // the offset in MHz); set by the program's wiring, called by every hand-over
    // of a frequency.
    std::function<void(double kHz, double offsetMHz)> bandViewFollow;

    // The window's load: its open flag is set and it can be addressed.
    void windowLoaded(RigWindow* window);
    // Activation: this window alone active, green; every other open one cyan;
    // the shown frequency handed over again; its rig text for the QSOs.
    void activate(int index);
    // Closing: what to log cleared, this window's flags cleared, and every
    // window still open counts as active again (not repainted).
    void windowClosed(int index);

    RigWindow* window(int index) const { return windows_.at(std::size_t(index)); }
    // Opens a window that is not open (hidden) so a tune can reach it: the
    // program's window factory; nullptr when that window is not built.
    using Opener = std::function<RigWindow*(int index)>;
    void setOpener(Opener opener) { opener_ = std::move(opener); }
    RigWindow* windowForTune(int index);

    // Program end and tests' fresh start: every window forgotten.
    void reset();

private:
    std::array<bool, kRigWindowCount> open_{};
    std::array<bool, kRigWindowCount> active_{};
    std::array<RigWindow*, kRigWindowCount> windows_{};
    Opener opener_;
};

} // namespace qv::rig
