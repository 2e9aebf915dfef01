#pragma once

#include <QString>

#include <array>

namespace qv::rig {

inline constexpr int kRigWindowCount = 14;

enum class Family { Icom, Kenwood, FLRig, OmniRig, TenTec, YaesuOld, YaesuNew };

// How a window's set-frequency and set-mode calls follow each other when a spot
// or a return tunes it.
enum class TuneOrder {
    FreqDelayMode,      // Icom, Kenwood, Ten-Tec (serial), Yaesu V
    FreqWithMode,       // FLRig: one call carries Hz and mode
    ModeThenFreq,       // OmniRig
    ByRigType,          // older Yaesu: their rig-type table
};

// One row of the fourteen rig windows: everything that differs between them.
struct RigWindowTraits {
    int index;                 // item of mnuRigType
    const char* menuName;      // "mnuRigType0"
    const char* menuCaption;   // "#1: Icom CI-V"
    const char* numberText;    // "#1: " in front of the stored model name
    const char* window;        // "Icom #1"
    const char* form;          // frmRigControl
    Family family;
    const char* caption;       // as designed, before the link names the port
    const char* section;       // settings section
    const char* prefix;        // key prefix ("" for Icom and OmniRig)
    const char* openFlag;
    const char* activeFlag;
    bool transverter;          // spot tuning subtracts the transverter offset
    bool endsRunCluster1;      // tuning this window ends cluster-1's run
    bool endsRunCluster2;
    bool endsReturn;           // a return stops after this window
    TuneOrder order;
    int startupOrder;          // place in the program start's opening order
    bool hasRigDataBox;        // TextRigAddData sets RigAddDataText on activation
    const char* helpTopic;
    bool built;                // the link of this window is part of the program
};

const std::array<RigWindowTraits, kRigWindowCount>& rigWindows();
const RigWindowTraits& rigWindow(int index);
// The row for a form name ("frmRigControl2"); nullptr when none.
const RigWindowTraits* rigWindowByForm(const QString& form);

// A per-window settings key: prefix + stem ("K_Baud", "Baud").
QString windowKey(const RigWindowTraits& w, const QString& stem);
// The start-minimised key ("StartRCWMinimised", "StartK_RCWMinimised", and
// Kenwood #2's own "StartK_RCWMinimised2").
QString startMinimisedKey(const RigWindowTraits& w);
// The memory bank key (Kenwood #2 keeps "K2_MemoryBank").
QString memoryBankKey(const RigWindowTraits& w);

// Window indices in the order the program start opens them.
std::array<int, kRigWindowCount> startupOrder();

} // namespace qv::rig
