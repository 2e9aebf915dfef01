#pragma once

#include "logdb/AwardCheck.h"

#include "callsign/CountryInfo.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace qv {

// What the entry window uses of the main frame: status bar, title, menu check
// marks and enabled states, toolbar buttons, the clock caption and the log page.
// This base keeps the values in memory and does nothing else, which is what a
// test or a start without a frame needs; the main window overrides it.
class EntryFrame {
public:
    virtual ~EntryFrame() = default;

    virtual void setStatusPanel(int panel, const QString& text) { panels_[panel] = text; }
    virtual QString statusPanel(int panel) const { return panels_.value(panel); }
    // A passing word on the status line (no answer needed, nothing to click away).
    virtual void showStatusMessage(const QString& text) { statusMessage_ = text; }
    QString statusMessage() const { return statusMessage_; }
    virtual void setTitle(const QString& title) { title_ = title; }
    virtual QString title() const { return title_; }

    // Check marks of the main menu read as switches (objectName, e.g. "mnuPrefixAuto").
    virtual bool isMenuChecked(const QString& name) const { return checks_.value(name, false); }
    virtual void setMenuChecked(const QString& name, bool on) { checks_[name] = on; }
    virtual void setMenuEnabled(const QString& name, bool on) { enabled_[name] = on; }
    virtual bool isMenuEnabled(const QString& name) const { return enabled_.value(name, true); }
    virtual void setMenuVisible(const QString& name, bool on) { visible_[name] = on; }
    virtual bool isMenuVisible(const QString& name) const { return visible_.value(name, true); }
    virtual void setMenuCaption(const QString& name, const QString& caption) { captions_[name] = caption; }
    virtual QString menuCaption(const QString& name) const { return captions_.value(name); }
    // An award "&Auto Check" mark set from its automatic-check switch.
    virtual void markFromAutoCheckSwitch(const QString& name) {}

    // Toolbar1: button 2 automatic date and time, button 4 net operation.
    virtual bool isToolbarButtonDown(int button) const { return buttons_.value(button, false); }
    virtual void setToolbarButtonDown(int button, bool down) { buttons_[button] = down; }

    // The UTC clock caption "HH:MM" (UTCTime of the frame).
    virtual QString utcTimeCaption() const;
    // The UTC date of the frame's clock (UTCDate).
    virtual QDate utcDate() const;

    // The start-up window's information label.
    virtual void setSplashInfo(const QString& text) { splashInfo_ = text; }
    QString splashInfo() const { return splashInfo_; }

    // The log page: called by LOAD after the recordset was bound (rebind the grid,
    // font size, column formats) and before it (keep the column layout).
    virtual void keepGridColumns() {}
    virtual void logBound(int gridFontSize) {}
    // Grid column set-up at start-up (Sub_SetColumns and RestoreDefaults when needed).
    virtual void setUpGridColumns() {}

    // Windows of other subsystems the entry window opens, unloads or starts.
    virtual void unloadLoTWManager() {}
    virtual void startDeviceWindows() {}
    // Runs what opens the windows of the start (the device windows, the map,
    // the band display) once the frame stands on the screen, framed: at once
    // when it does already or when there is no frame to wait for.
    virtual void onceFrameIsUp(std::function<void()> open) { open(); }
    virtual void addUserTables(const QString& userMdbPath) {}

private:
    QHash<int, QString> panels_;
    QString statusMessage_;
    QString title_;
    QString splashInfo_;
    QHash<QString, bool> checks_;
    QHash<QString, bool> enabled_;
    QHash<QString, bool> visible_;
    QHash<QString, QString> captions_;
    QHash<int, bool> buttons_;
};

// The country resolvers: the prefix database, or the Club Log country file when
// the prefix window's "Use Callsign XML lookup" is ticked.
class CountryLookup {
public:
    virtual ~CountryLookup() = default;
    // Opens the prefix recordset for the rest of the run (Initiateprefix).
    virtual void initiate() {}
    // The Club Log country file is switched on (UsePrefixXML) and loaded.
    virtual bool usesClubLog() const;
    // The entity of a callsign at a date; with byCode and a code above 0 the
    // entity of that code.
    virtual CountryInfo resolve(const QString& callsign, const QDateTime& date, int code, bool byCode,
                                const QString& remarks);
};

// One QSO as the boxes show it, handed to what follows a save.
struct QsoValues {
    QString Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks, User, QSLIn, QSLOut,
        Prop, Code;
    QVariant Bookmark;   // the saved record (datasetBookmark)
};

// What follows a save, in the order saveQSO runs it. Each step belongs to a
// subsystem that comes later; this base does nothing and reports success.
class QsoFollowUps {
public:
    virtual ~QsoFollowUps() = default;
    // The active rig window's add-data text and where it goes.
    virtual QString rigAddDataText() const { return {}; }
    virtual bool rigAddDataToUser() const { return false; }
    // The full frequency (MHz) a rig window hands over for the band box; 0: none.
    virtual double rigLogFreq() const { return 0; }
    // The operator chose another band: the rig's full frequency is not used.
    virtual void dropRigLogFreq() {}
    // Real-time uploads (each called only while its menu mark is set).
    virtual void eqslUpload(const QsoValues&) {}
    virtual void hrdLogUpload(const QsoValues&) {}
    virtual void qrzLogUpload(const QsoValues&) {}
    virtual void hamQthUpload(const QsoValues&) {}
    virtual void qslDeskUpload(const QsoValues&) {}
    virtual void clubLogUpload(const QsoValues&) {}
    // The great-circle line on the dynamic map; fills dxLocator.
    virtual bool mapPageLoaded() const { return false; }
    virtual void mapLine(const QsoValues&, QString& dxLocator) {}
    // The remote log database copy; false when it failed. A copy may go on
    // after the call (the save is not held up by the network): while
    // remoteCopyPending() it tells its own end.
    virtual bool remoteCopyOn() const { return false; }
    virtual bool remoteCopy(const QsoValues&) { return true; }
    virtual bool remoteCopyPending() const { return false; }
    // The remote log's checks when a log is loaded, run while copying is on;
    // false ends the load there (the operator was asked).
    virtual bool remoteLoadCheck(const QString& /*logTable*/) { return true; }
    // Where the copies go, for the status bar; empty while copying is off.
    virtual QString remoteTarget() const { return {}; }
    // Hand-over to other copies of the program over UDP.
    virtual bool udpHandOverReady() const { return false; }
    virtual void udpHandOver(const QsoValues&) {}
    // CW keyer: contest message 2 after a save in contest mode.
    virtual bool keyerContestReady() const { return false; }
    virtual void keyerContestMessage() {}
};

// The log database operations the entry window runs (creating the first log,
// listing logs, the older-layout test and upgrade).
class LogDatabaseService {
public:
    virtual ~LogDatabaseService() = default;
    // Makes Logs/<name>.LOG from the template (and its award folder), silently.
    virtual void createLogDatabase(const QString& name) = 0;
    // Adds a log table of the QSO layout.
    virtual void createLogTable(const QString& databasePath, const QString& logName) = 0;
    // The logs of a database in its own order (system tables left out).
    virtual QStringList logTables(const QString& databasePath) = 0;
    virtual bool fieldExists(const QString& databasePath, const QString& table, const QString& pattern) = 0;
    // Upgrades an older log table (adds Code); shows its own messages.
    virtual void addCodeField(const QString& databasePath, const QString& table) = 0;
    // Examines the award databases of the log's folder (Logs/<logFolderName>/);
    // the menus follow what it found.
    virtual AwardSetCheck checkValidDatabase(const QString& logFolderName) { return {}; }
    // Backs the open log database up (not silent) before an upgrade; false when it failed.
    virtual bool backupLog(const QString& logTable) { return false; }
    // Adds fields of the QSO layout (by name) that the log table lacks.
    virtual void addFields(const QString& databasePath, const QString& table, const QStringList& names) {}
};

// The log database operations of the log database library.
class StandardLogDatabases : public LogDatabaseService {
public:
    void createLogDatabase(const QString& name) override;
    void createLogTable(const QString& databasePath, const QString& logName) override;
    QStringList logTables(const QString& databasePath) override;
    bool fieldExists(const QString& databasePath, const QString& table, const QString& pattern) override;
    void addCodeField(const QString& databasePath, const QString& table) override;
    AwardSetCheck checkValidDatabase(const QString& logFolderName) override;
    bool backupLog(const QString& logTable) override;
    void addFields(const QString& databasePath, const QString& table, const QStringList& names) override;
};

} // namespace qv
