#pragma once

namespace qv::rig {

// The arrows of the frequency frame as bits: UpDown1 (1 kHz) .. UpDown5 (100 Hz).
namespace Arrow {
inline constexpr unsigned k1k = 1u << 1;
inline constexpr unsigned k10k = 1u << 2;
inline constexpr unsigned k100k = 1u << 3;
inline constexpr unsigned k1M = 1u << 4;
inline constexpr unsigned k100 = 1u << 5;
inline constexpr unsigned bit(int updown) { return 1u << updown; }
} // namespace Arrow

// How the memory buttons, their pop-up menu, the tuning arrows and keys and
// the frequency display differ between the fourteen rig windows: one row per
// window, in the order of rigWindows().
struct RigMemoryTraits {
    // The pop-up menu.
    const char* popupCaption;       // "Popup" / "Pop up"
    const char* addCaption;         // "Add  Frequency" / "Add Frequency"
    const char* editModeCaption;    // "Edit Mode" / "EditMode"
    const char* pasteName;          // mnupopupPaste / mnuPopoPaste
    const char* propertiesName;     // mnuProperties / MnuProperties / mnuPopupProperties
    const char* closeName;          // the properties frame's "X"
    bool frameClickHides;           // a click on the properties frame hides it
    bool bankDoubleClickRenames;    // double-click on lblMemoryBank
    const char* infoDesign;         // lblInfo's design text
    bool exactCase;                 // text comparisons with regard to case
    // Memory buttons and banks.
    bool startBank;                 // cmbMemoryBank and a start-bank key
    bool stepClearsInfo;            // a bank step clears lblInfo (else hides the properties)
    bool infoBeforeEmptyCheck;      // an empty button still shows its info line
    bool dragPlaceholderUsb;        // the drag stores "USB" for the placeholder "mode"
    // Tuning arrows (bits of Arrow).
    bool arrowsClearInfo;
    unsigned stepFirstLower;        // lower arrows that set TuneStep before the zero guard
    unsigned sidebandArrows;        // arrows that switch LSB/USB across 14 MHz
    unsigned sidebandNoPause;       // of those, the ones without a pause before the mode
    unsigned lower1MHzHidesProperties;
    bool pollAround100HzUp;         // the 100 Hz upper arrow stops polling for its work
    bool ifGuard;                   // sends only on the transverter's IF band
    // Keys.
    bool keysTune;                  // Ctrl+arrows tune and scale the step
    // The frequency display.
    bool vfoDoubleClickCycles;      // else it only removes the selection
    bool vfoCaret;                  // the display shows a caret when focused
    bool vfoFrameDoubleClickCycles; // a double-click on the frame around the display
    bool mainLabelDoubleClickCycles;// a double-click on "Main" beside the display
};

const RigMemoryTraits& memoryTraits(int windowIndex);

} // namespace qv::rig
