#pragma once

#include <QString>

namespace qv {

// What the start-up learnt about the settings file.
struct SettingsStartState {
    // Quorvane.ini did not exist and was created in this run; its creation date
    // is then stored under [FILENAME] INICreated.
    bool INICreated = false;
    // [USER] NewUser is "1": the log-entry window's first-run wizard is due (it
    // stores "0" when done). True on a first start.
    bool NewUser = false;
    // [USER] UserCall and UserName of an existing file, for OperatorCallsign and
    // OperatorName (empty on a first start).
    QString OperatorCallsign;
    QString OperatorName;
};

// The program's start-up settings state.
SettingsStartState& settingsStartState();

struct SettingsStartResult {
    bool ok = false;      // the settings file is loaded
    bool newUser = false; // as settingsStartState().NewUser
    QString error;        // why not, when !ok
};

// Creates Quorvane.ini in the program folder holding one line with a single
// blank (replacing any file of that name).
bool CreateNewINI(QString* error = nullptr);

// The start-up's settings step, called once before anything reads a setting:
// loads Quorvane.ini from the program folder when it exists (then stores "0"
// under [INIFILE] NewUser and reads the operator's call and name), or creates it
// and loads it (then stores today's date under [FILENAME] INICreated and "1"
// under [USER] NewUser). Fills settingsStartState().
SettingsStartResult loadOrCreateSettings();

// The shut-down's last settings step, after WriteUserSettings: writes the store
// back to Quorvane.ini (nothing while SettingsFrozen). False, with the reason in
// *error and a line in the error log, when the file could not be written; the
// file on disk is then the one from before.
bool saveSettingsAtQuit(QString* error = nullptr);

} // namespace qv
