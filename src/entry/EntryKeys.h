#pragma once

#include <QString>
#include <Qt>

namespace qv {

// The keyboard rules of the log-entry window's fields, as plain functions over
// character codes (8 backspace, 13 Enter, 27 Esc, else the character).

inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;

// What a key typed into the callsign box becomes.
struct CallsignKey {
    int code = 0;              // the character to type (upper case); 0: swallowed
    bool editsCallsign = false; // sets CallsignChanged
    bool enter = false;
};
CallsignKey callsignKey(int code);
// A callsign as the box keeps it, however it came (keys, a paste, another
// window): upper case, without the characters its keys refuse.
QString callsignText(const QString& text);

// Start and end time boxes take digits, backspace and Enter only.
bool timeKeyAccepted(int code);
// The frequency box takes digits, backspace, Enter, "," and ".".
bool frequencyKeyAccepted(int code);
// A time box may be left when it is empty or holds a valid HHMM time.
bool timeBoxValid(const QString& text);

// The band restore rule: what the frequency box takes when a band is chosen in
// the band list. listValue is the list's text, remembered the frequency the box
// was last left with (empty unless kHz entry is allowed).
enum class BandRestoreVariant { Enter, Click };
QString bandRestore(const QString& listValue, const QString& remembered, BandRestoreVariant variant);
// The number a list or box text stands for ("14", "3,5" and "3.5" alike); 0 when none.
double bandValue(const QString& text);

// The window's hot keys: one map from a key to what the window does.
struct HotKeyState {
    bool keyerOpen = false;
    bool focusInCallsign = false;
    // The focus is in a box the operator types text into (Ctrl+A selects its text).
    bool focusInTextBox = false;
    bool callsignEnabled = true;
    bool serialFrameVisible = false;
    bool addNew = false;
    bool callsignPresent = false;
    bool netListHasStations = false;
    // LogFormActive: function keys do nothing while the window is not active.
    bool formActive = true;
};

enum class HotKey {
    None,            // not a hot key: the field gets it
    KeyerMemory,     // send keyer memory `memory`
    Help,            // the online help page
    KeyerStop,       // stop the keyer, empty its send and receive boxes
    PreviousRecord,
    NextRecord,
    FocusCallsign,   // caret at the end
    FocusKeyer,
    SpotWindow,
    Nothing,         // swallowed, nothing done
    WebLookup,
    AskDateTime,     // "Update QSO Date/Time?"
    DeleteOrNew,     // toolbar button 6
    ClearLog,
    Rotate,
    StepSerialUp,
    StepSerialDown,
    StepReportUp,
    StepReportDown,
    RestoreFrame,
    KeyerClear,      // Shift going down while Ctrl is held
};

struct HotKeyAction {
    HotKey action = HotKey::None;
    int memory = 0;
    bool swallow = false;   // the field never sees the key
    bool operator==(const HotKeyAction&) const = default;
};

// nativeScanCode: the key left of "1" is scan code 49 on X11 whatever the layout.
HotKeyAction hotKeyAction(int key, Qt::KeyboardModifiers modifiers, quint32 nativeScanCode, const HotKeyState& state);

// The web callbook page of the F11 look-up (callsign percent-encoded; "QRZ" for an
// empty or unknown service).
QString webCallbookUrl(const QString& service, const QString& callsign);

} // namespace qv
