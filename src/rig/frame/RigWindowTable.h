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

// What a window over a serial link the program drives (Icom, Kenwood, Ten-Tec,
// the older Yaesu radios, Yaesu V) sets apart from its siblings; zero and
// empty for the windows whose link is no serial line (FLRig, OmniRig).
struct SerialLinkTraits {
    int baud;                  // when the baud box holds no number
    const char* models;        // the family's rows of the rig database ("TS*")
    bool modelsByName;         // the model list shows names, not ids (Icom)
    bool supportedModels;      // only the models marked as supported
    const char* rigLabel;      // the model label before a model is chosen
    const char* modelLabel;    // in front of a chosen model's name on that label
    int pollFirst;             // the periods (ms) the polling list offers;
    int pollLast;              //   0 where the polling page takes a typed period
    const char* pollShown;     // the period shown when none is stored
    const char* dropped;       // what the radio sends, as the info line names it
    // A window's own ways within its family.
    const char* captionName;   // before the model in captions ("#1 Yaesu ", "Yaesu V #1")
    const char* portError;     // before the port number when the port did not open
    const char* pollingError;  // older Yaesu: the caption of a poll that found the port closed
    bool elecraftByName;       // Kenwood: "VFO A/B" knows an Elecraft by its name, else by its id
    bool pauseInPoll;          // Yaesu V: a pause between a poll's frequency and mode requests
    bool pollBoxRunsInit;      // Yaesu V: the polling box sets the timer itself, then starts the radio
    bool trimsId;              // Yaesu V: starting the radio trims the model id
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
    SerialLinkTraits serial;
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
