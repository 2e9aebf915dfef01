#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace qv {

// One pick list of the entry window (bands, modes, power, propagation) as data:
// the window shows it, the settings fill and collect it.
struct PickList {
    QStringList items;
    int selected = -1;   // -1: nothing selected
    QString text;        // the box's current text (the band box may hold a typed value)

    QString selectedText() const { return selected >= 0 && selected < items.size() ? items.at(selected) : QString(); }
};

// Who operates the station (section USER).
struct OperatorIdentity {
    QString OperatorCallsign;
    QString OperatorName;
    QString HomeLocator;
    QString UserUTCOffsetSetting;
    double UTCOffsetMinutes = 0;   // minutes to add to local time to get UTC
};

struct EntryPickLists {
    PickList BandList;
    PickList ModeList;
    PickList PowerList;
    PickList Proplist;
};

inline constexpr double DefaultActiveFieldColour = 16646122;

// Log loading, entry and display options (section LOGOPTIONS).
struct LogOptions {
    QString LogSortField;
    QString LogSortDirection;
    QString LookupSortDirection;
    QDateTime LogLowerDateSetting;
    bool EndTimeVisible = false;
    QString LogDateFormat;
    bool AutoDate = false;                 // the toolbar's automatic date button
    double ActiveFieldColour = 0;
    std::array<int, 4> AutoAddFlags{};     // country, CQ zone, ITU zone, distance
    QString F5Macro, F6Macro, F7Macro, F8Macro;
    QString ShiftF5Macro, ShiftF6Macro, ShiftF7Macro, ShiftF8Macro;
    bool AutoLoadLog = false;
    bool SimilarCallsOn = false;
    bool ActiveSearchOn = false;
    bool CheckDXCCEachQSO = false;
    QString FrequencyFormat;
    bool InfoLinkOn = false;
    bool AddIOTAFromRemarksSetting = false;
    bool AddAllFromRemarksSetting = false;
    bool AddLocatorFromRemarksSetting = false;
    bool BoldFontSetting = false;
    bool SearchPageFontToo = false;
    bool AutoTextRemarksOn = false;
    QString AutoTextRemarks;
    bool AutoTextUserOn = false;
    QString AutoTextUser;
    bool ClearOnBlankCall = false;
    QString LogGridFontSize;
    // Kept in [MENUOPTIONS] with the menu marks.
    bool KeepDateCurrent = false;          // KeepCurrentDate: a new QSO's date follows today's
    bool LocatorFrameShown = false;        // LocWindow: the entry window's locator frame
    bool IgnoreEmptyReport = false;        // Ignore0report: the "Ignore Empty Report" box
};

// The user configuration the entry window and the main window share. One copy
// lives in the program context (userConfig()); tests may reset it.
struct UserConfig {
    OperatorIdentity identity;
    EntryPickLists lists;
    LogOptions options;
    bool DecimalComma = false;       // the system writes 1.1 as "1,1"
    QString LogDatabaseName;         // file name of the open log database in Logs
    int LastLogIndex = -1;           // list index of the log chosen in the entry window
    // Callsigns allowed to open the prefix database manager ([USER] PrefixManagerCalls,
    // comma-separated; none unless the operator names them).
    QStringList PrefixManagerCallsigns;
};

UserConfig& userConfig();
void resetUserConfig();

// Sections that belong to other windows (menu check marks, frame layout, ...)
// plug into the same two passes: `read` runs after the keys read here, `write`
// after the keys written here; a window syncs its controls into the
// configuration in `beforeWrite` and from it in `afterRead`.
struct UserSettingsHook {
    std::function<void()> afterRead;
    std::function<void()> beforeWrite;
    std::function<void()> write;
};
// Returns an id for removeUserSettingsHook (a window that closes takes its hook away).
int addUserSettingsHook(UserSettingsHook hook);
void removeUserSettingsHook(int id);

// Applies the user configuration from the settings store.
void ReadUserSettings();
// Copies it back into the store; does nothing while SettingsFrozen is set.
void WriteUserSettings();

// The system's time-zone bias: minutes to add to local time to get UTC.
double GetUTCBiasMinutes();

// The built-in mode/power lists depend on whether the call is a UK one.
bool IsUkCallsign(const QString& callsign);

} // namespace qv
