#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qv {

// One thing the main window does to a menu entry or a Log Check Robot check
// box after the award databases were examined.
struct MenuFollowUp {
    enum Action {
        Enable,
        Disable,
        MarkFromSwitch, // the entry's check mark = its automatic-check switch (AutoCheckFlags)
        RemoveMark,
        Show,
        Hide,
        EnableCheckBox, // a robot check box: enabled (its tick stays as it is)
        ClearCheckBox,  // a robot check box: disabled and unticked
    };
    QString name;   // objectName: "mnuDXCC", "mnuDXCCAuto", "chkDXCC", ...
    int index = -1; // element of a menu array ("mnuDXCCDisplay" 0), -1 when none
    Action action = Enable;
    bool operator==(const MenuFollowUp&) const = default;
};

// What CheckValidDatabase found, and the follow-ups in the order they apply
// (later ones win: a missing prefix database clears chkDXCC, a present DXCC.MDB
// enables it again).
struct AwardSetCheck {
    bool prefixDatabase = false; // Data/Prefix.MDB
    bool beaconDatabase = false; // Data/Beacon.MDB
    bool usa = false, dxcc = false, iota = false, waz = false, qsl = false, vhf = false, wab = false, wae = false,
         islands = false, user = false; // files of the log's award folder
    bool goWin = false;          // the QSL-manager list library answered 1
    bool fists = false;          // Data/FISTS.LST
    bool notepad = false;        // Logs/NOTEPAD.MDB
    bool iotaUpgraded = false;   // an older IOTA.MDB was replaced this time
    std::vector<MenuFollowUp> followUps;
};

// Outside services the check calls; unset ones count as absent.
struct AwardCheckPeers {
    std::function<bool(const QString& dataFolder)> goSetPath; // the QSL-manager list library (answer 1 = true)
    std::function<void()> setMembersFileName;                 // the entry window's member lists
};

// The QSL-manager list's check that a check without its own goSetPath uses; the
// part of the program that reads the list sets it.
std::function<bool(const QString& dataFolder)>& managerListCheck();

// Examines the award folder <program folder>/Logs/<logFolderName>/ and the files
// the menus depend on, upgrades older award files in place (eConfirmed fields,
// the single-band IOTA database) and makes the Plugins folder when missing.
// Never stops on a failure: the last one goes to the error log as
// "Sub_CheckValidDatabase" while error logging is on.
AwardSetCheck CheckValidDatabase(const QString& logFolderName, const AwardCheckPeers& peers = {});

// Adds the LINKS table to Logs/Notepad.mdb when it has none.
void UpdateNotepad();

// Copies the worked references of an older single-band IOTA database into the
// Worked table of its replacement. Returns true on success (messages shown).
bool CopyOldIOTAQSOs(const QString& newPath, const QString& oldPath);

} // namespace qv
