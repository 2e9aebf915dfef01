/*
 * Holds one constant RigMemoryTraits row for each of the fourteen rig windows. Each row gives the
 * pop-up captions and menu names, the memory-bank behaviour, the tuning-arrow sets as Arrow bit
 * masks, the key handling and the frequency-display clicks. Rows sit in the order of rigWindows(),
 * so row i belongs to window index i; adding or moving a window means changing both tables at the
 * same position. A mask of 0 means that no arrow has that behaviour. memoryTraits is the only way
 * to read the table.
 */
#include "rig/frame/MemoryTraits.h"

#include "rig/frame/RigWindowTable.h"

#include <array>

namespace qv::rig {

namespace {

using namespace Arrow;
// All four large-step arrows: 2|4|8|16 = 30. The 100 Hz arrow (bit 5) is not in it. The Kenwood,
// FLRig and Yaesu V rows use it as their sideband arrows, and the FLRig rows also use it for the
// arrows without a pause.
constexpr unsigned kAll4 = k1k | k10k | k100k | k1M;
// The same set without the 1 kHz arrow: 4|8|16 = 28. Only the three Icom rows use it, as their
// sideband arrows.
constexpr unsigned kIcomSide = k10k | k100k | k1M;

// clang-format off
const std::array<RigMemoryTraits, kRigWindowCount> kRows{{
    // popup     add                 edit mode    paste            properties            close        frame  bankdbl info         exact  start  stepInfo infoFirst usbDrag clrInfo stepFirst         sideband   noPause  1M hides polls  ifGuard keys   vfoDbl caret  frmDbl mainDbl
    {"Popup",  "Add  Frequency", "Edit Mode", "mnupopupPaste", "mnuProperties",      "Command17", true,  false, "",          false, true,  true,  false,   false,  true,   k10k | k100,      kIcomSide, 0,       0,       false, false,  true,  true,  false, true,  false}, // Icom #1
    {"Popup",  "Add  Frequency", "Edit Mode", "mnupopupPaste", "mnuProperties",      "Command17", true,  false, "",          false, true,  true,  false,   false,  true,   k10k | k100,      kIcomSide, 0,       0,       false, false,  true,  true,  false, false, false}, // Icom #2
    {"Popup",  "Add  Frequency", "Edit Mode", "mnupopupPaste", "mnuProperties",      "Command17", true,  false, "",          false, true,  true,  false,   false,  true,   k10k | k100,      kIcomSide, 0,       0,       false, false,  true,  true,  false, true,  false}, // Icom #3
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", true,  false, "Memory #:", false, true,  false, false,   true,   false,  k10k,             kAll4,     0,       k1M,     false, false,  true,  true,  false, false, false}, // Kenwood #1
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", true,  false, "Memory #:", false, true,  false, false,   true,   false,  k10k,             kAll4,     0,       k1M,     false, false,  true,  true,  true , false, false}, // Kenwood #2
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", false, false, "Memory #:", false, false, false, true,    true,   false,  k10k,             kAll4,     kAll4,   k1M,     false, false,  false, false, false, true,  true }, // FLRig #1
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", false, false, "Memory #:", false, false, false, true,    true,   false,  k10k,             kAll4,     kAll4,   k1M,     false, false,  false, false, false, true,  true }, // FLRig #2
    {"Popup",  "Add  Frequency", "Edit Mode", "mnupopupPaste", "mnuProperties",      "Command17", true,  false, "",          true,  true,  true,  false,   false,  false,  k10k | k100,      0,         0,       0,       false, false,  true,  true,  false, false, false}, // OmniRig
    {"Pop up", "Add Frequency",  "Edit Mode", "mnupopupPaste", "mnuProperties",      "Command2",  true,  true,  "Mem #:",    false, true,  false, false,   true,   false,  0,                0,         0,       0,       true,  false,  false, true,  false, false, false}, // Ten-Tec
    {"Pop up", "Add Frequency",  "Edit Mode", "mnupopupPaste", "mnuPopupProperties", "Command2",  true,  true,  "Mem #:",    false, true,  false, false,   true,   false,  0,                0,         0,       0,       true,  false,  true,  true,  false, false, false}, // Yaesu #1
    {"Pop up", "Add Frequency",  "Edit Mode", "mnupopupPaste", "mnuPopupProperties", "Command2",  true,  true,  "Mem #:",    false, true,  false, false,   true,   false,  0,                0,         0,       0,       true,  true,   true,  true,  false, false, false}, // Yaesu #2
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", true,  false, "Memory #:", false, true,  false, false,   true,   false,  k10k,             kAll4,     k1k,     k1M,     false, false,  true,  true,  false, true,  false}, // Yaesu V #1
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", true,  false, "Memory #:", false, true,  false, false,   true,   false,  k10k,             kAll4,     0,       k1M,     false, false,  true,  true,  false, false, false}, // Yaesu V #2
    {"Pop up", "Add Frequency",  "EditMode",  "mnuPopoPaste",  "MnuProperties",      "Command17", true,  false, "Memory #:", false, true,  false, false,   true,   false,  k10k,             kAll4,     0,       k1M,     false, false,  true,  true,  false, true,  false}, // Yaesu V #3
}};
// clang-format on

} // namespace

// std::array::at throws std::out_of_range for an index outside 0..13 rather than reading past the
// table. The returned reference stays valid for the whole program, since the table is a
// namespace-scope constant.
const RigMemoryTraits& memoryTraits(int windowIndex) { return kRows.at(std::size_t(windowIndex)); }

} // namespace qv::rig
