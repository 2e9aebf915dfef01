#pragma once

#include "entry/AwardChecks.h"
#include "entry/BoundRecord.h"
#include "entry/CallsignRoad.h"
#include "entry/CountryPanel.h"
#include "entry/EntryServices.h"

#include "callsign/PathInfo.h"
#include "logdb/QsoRule.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>

namespace qv {

class LogTableModel;

// What the station-location file of a log holds (the main window's CheckSL).
struct StationLocationFields {
    QString OperatorName, StationCallsign, Locator, IOTA, LoTWLocation, QslDeskKey, FileName;
};

// The logic of the log-entry window LOGFORM: the bound QSO record Data1, the
// choice of log database and log, LOAD, saving, the input switches and the two
// record events. The window holds only widgets and copies this state to them.
class EntryCore : public QObject {
    Q_OBJECT
public:
    // Services not given get do-nothing defaults (no frame, no later subsystems).
    EntryCore(LogDatabaseService* logDatabases = nullptr, EntryFrame* frame = nullptr, CountryLookup* countries = nullptr,
              QsoFollowUps* followUps = nullptr, QObject* parent = nullptr);
    ~EntryCore() override;

    BoundRecord& Data1() { return data1_; }
    CountryPanel& panel() { return panel_; }
    // The model the log page shows (one per window, over Data1).
    LogTableModel* logModel() const { return model_; }
    EntryFrame& frame() { return *frame_; }
    QsoFollowUps& followUps() { return *followUps_; }
    LogDatabaseService& logDatabases() { return *logDatabases_; }
    CountryLookup& countries() { return *countries_; }
    // The award checks run before saving (do-nothing until the program sets them).
    AwardChecks& awardChecks() { return awardChecks_ ? *awardChecks_ : noAwardChecks_; }
    void setAwardChecks(AwardChecks* checks) { awardChecks_ = checks; }

    // The windows of later subsystems the callsign road reaches (default: none open).
    RoadServices& roadServices() { return roadServices_ ? *roadServices_ : noRoadServices_; }
    void setRoadServices(RoadServices* services) { roadServices_ = services; }
    CallsignRoad& road() { return road_; }

    // Station-location file reader (the main window installs CheckSL).
    std::function<StationLocationFields(const QString& database, const QString& log)> checkSL;

    // ---- The log list `tablename` --------------------------------------------------
    const QStringList& logTables() const { return tables_; }
    int tablenameIndex() const { return tableIndex_; }
    QString tablenameTag() const { return tableTag_; }
    // A click in tablename: another index than the loaded one switches input off.
    void tablenameClick(int index);
    // LOADLOGFLASHER
    int flasherInterval() const { return flasherInterval_; }
    bool tablenameRed() const { return tableRed_; }
    void flasherTick();

    // ---- Procedures ----------------------------------------------------------------
    // The window's load: the whole start-up of the entry window, the first-run
    // wizard and the user configuration included.
    void Form_Load();
    // The first-run wizard: own callsign, first log database and log "LOG".
    // False when the operator declined.
    bool FirstRunWizard();
    void SetLogDatabase(const QString& fileName);
    void GetTable();
    void LOAD();
    void ClearLog();
    // The open log database is about to be replaced or repaired elsewhere (File
    // Maintenance): the log is closed, input switched off and no log chosen.
    void closeLogDatabase();
    // CheckValidDatabase on the open log's award folder, the menus following it.
    void checkAwardSet() { checkAwardDatabases(); }
    void saveQSO(const QString& computerName, QString& dxLocator);
    // A QSO is being typed: a callsign in a record that is not stored yet.
    bool typedQsoPending() const;
    // The record shown as the log would store it, for the one rule of a whole
    // QSO: the call trimmed and upper case, and a mode typed into a new QSO or
    // changed on a stored one in the spelling of the mode list (CW where the
    // list says A1A is stored A1A).
    QsoRuleInput shownQsoAsStored() const;
    // The entry window's mode list as it stands (the operator's entries and
    // those the rig added); unset, the configured list.
    std::function<QStringList()> modeListItems;
    // The program is quitting with a QSO being typed: the operator says whether
    // it is saved (ask), else it is dropped. False when the quit is to stop
    // (Cancel, or Yes with a QSO its save refused: it stays on screen).
    bool settleTypedQsoAtQuit(bool ask, const QString& computerName);
    // Rows the entry window added to the log since it was made.
    int addedRows() const { return addedRows_; }
    void DisableInput();
    void EnableInput();
    bool inputEnabled() const { return inputEnabled_; }

    // Record events (connected to Data1).
    void Data1_Validate(BoundRecord::ValidateEvent* event);
    void Data1_Reposition();

    // A key typed into the callsign box (sets CallsignPending and CallsignChanged).
    void callsignTyped();
    // Enter in the callsign box: the whole callsign road.
    void callsignEntered();
    // The road's country look-up: the entity at the QSO date shown on the panel,
    // with distance and bearing, and its code put into the record.
    void lookUpCountry();
    // A call typed over without Enter: its entity resolved, shown and put into
    // the record, so the QSO is stored with it.
    void resolveTypedEntity();
    // Speed Log and Super Speed fills (callsign Enter in add-new mode, auto-date on).
    void Speed();
    void SuperSpeed();
    // The report sent got the focus: contest exchange or default reports filled;
    // returns the control the focus moves on to (empty: it stays).
    QString reportSentFocus();
    // Contest Slick or Contest Remarks is checked.
    bool contestMode() const;
    // The contest menus (one design for Contest Slick and Contest Remarks), the
    // "Contest Options" frame and the SUS button.
    void contestMenu(bool slick);
    void contestOptions();
    void cmdsuspend();
    struct ContestState {
        bool serialFrameShown = false;
        bool optionsShown = false;
        bool reportSentLocked = false;
        bool suspended = false;
        int suspendedMode = 0;   // 0 Contest Slick, 1 Contest Remarks
        QString label;           // LblContestmode
        bool labelRed = false;
    } contest;
    // The QSONo of the record shown; in add-new mode the number the next QSO gets.
    double currentQsoNumber() const;

    // Remarks and User (FreeTextFields.cpp). Enter in Remarks or User: false when
    // the focus is to move on with a Tab.
    bool freeTextEnter(int field);
    // Remarks' locator: distance and bearing shown, and the kilometres into User
    // above 30 MHz when the distance option is on.
    void autoaddUser();
    // F5 to F8 (with Shift: the shifted macros) in a free-text or report box.
    bool insertMacro(int field, int key, bool shift);
    // "~" and two characters in Remarks become the locator they stand for.
    bool expandTilde();
    // A character typed into a QSL box: true when it is swallowed.
    bool qslKey(int field, int code);
    // B or D released in a QSL-in box holding "O": "OB "/"OD " and today's date.
    void qslInKeyUp(int code);
    // A window hot key for a window of another subsystem (HotKey value).
    void hotKey(int action, int memory);
    std::function<void(int action, int memory)> hotKeyHandler;
    // The Prop box is shown (a frequency above 30 MHz).
    bool propVisible = false;
    // The member lists' look-up of a callsign: the notification shows what the
    // FISTS list and the two member lists say of it.
    void memberListsLookUp(const QString& callsign);
    // Finds the member lists M1 and M2 of the Data folder and names them in the menu.
    void SetMembersFileName();
    QString MembersList1File, MembersList2File;
    // True when the note pad's link table names the callsign.
    bool checkinfolink(const QString& callsign);

    // ---- Window variables ----------------------------------------------------------
    QDateTime QSODateTime;
    bool SavingQSO = false;
    bool CallsignPending = false;
    bool CallsignChanged = false;
    QVariant datasetBookmark;
    QString RemarksLocator;
    // "Ignore Empty Report": no question for a QSO without a received report.
    bool chkIgnorezeroreport = false;
    // Contest exchange to send next (txtserialno) and "Lock exchange".
    QString txtserialno;
    bool chkLockContestData = false;
    // The remote-logging label (txtRemoteLogActive).
    QString txtRemoteLogActive;
    // Status bar: the loaded log's file and, while copying is on, the remote log.
    void showFileInStatusBar();
    // Contest mode: the first QSONo of the duplicate window and the options frame.
    double ContestStartQSONo = 0;
    bool chkContestDuplicates = false;
    bool chkIgnoreBandDuplicates = false;
    bool KeyerAllowDuplicate = false;
    QString RoverTitleText;
    // Net operation: the stations of the net (NetList), shown while the net is open.
    QStringList NetList;
    bool netListShown = false;
    // Opens or closes the net after toolbar button 4 changed.
    void Netop();
    // The net list's click, Ctrl+Enter (station leaving) and Enter (to the end).
    void netStationClicked(int row);
    void netStationLeaving(int row);
    void netStationToEnd(int row);
    // What the lists show and the remembered texts of the date and frequency boxes.
    struct ListTexts {
        QString band, mode, power, prop;
    } lists;
    QString dateTag;
    QString bandTag;
    // The rig's full frequency for this QSO (MHz; 0: none). It lives with the
    // rig windows; the band list drops it when the operator scrolls the band.
    double rigLogFreq() { return followUps().rigLogFreq(); }
    void dropRigLogFreq() { followUps().dropRigLogFreq(); }
    QString notificationText() const { return notification_; }
    void setNotification(const QString& text);
    // The message label lblinfo as the entry window's own steps leave it (other
    // parts of the program write their own lines there too).
    QString infoText() const { return info_; }
    void setInfo(const QString& text)
    {
        if (text == info_)
            return;
        info_ = text;
        Q_EMIT infoChanged();
    }
    // The path of the station the road looked up last, and the position the map
    // was panned to.
    PathInfo lastPath;
    double MapDXLatitude = 0, MapDXLongitude = 0;

    // The band box's value in MHz (0 when it holds no number).
    double bandMHz() const;
    // The QSO date and time of the boxes (today when the date is not one).
    QDateTime qsoDateFromBoxes(bool withStartTime) const;

Q_SIGNALS:
    void inputStateChanged(bool enabled);
    void tablesChanged();
    void flasherChanged();
    void focusRequested(const QString& controlName);
    // A Tab is to move the focus to the next field that takes it.
    void tabRequested();
    void netListChanged();
    void contestChanged();
    void notificationChanged();
    void infoChanged();
    void serialChanged();
    // The database file list (SelectDBFile) is to be shown on the Logs folder.
    void showDatabaseList();

private:
    QsoValues boxValues() const;
    void reportWriteFailure(const QString& label, double number, const QString& description);
    void loadStationLocation();
    void showRecordCount();
    // CheckValidDatabase on the log's award folder, its follow-ups applied to the menus.
    void checkAwardDatabases();
    // LOAD: tells which fields of the entry window the log table lacks, and adds
    // them when the operator agrees.
    void checkLogFields(const QString& dbPath, const QString& log);
    std::unique_ptr<Recordset> openLog(const DatabasePtr& db, const QString& table);
    void normaliseSortSettings();
    // The report sent cut to its report part (emptied without a callsign).
    void cutReportSent();
    // The bookmark of the newest record meeting a criterion (invalid: none).
    QVariant newestQso(const QString& criterion, const QVariantList& binds) const;
    // The frame's UTC clock as HHMM.
    QString clockHHMM() const;
    bool qslInKey(int code);
    bool qslOutKey(int code);
    // Speed steps 2 to 4: frequency, mode and power from the lists.
    void fillFromLists();
    void runFollowUps(const QString& computerName, QString& dxLocator);
    // Asks the one rule of the record shown as it would be written. Broken:
    // the operator is told in the rule's words under the refusal ("QSO NOT
    // SAVED", "QSO NOT CHANGED"), the box is named and gets the focus, and
    // false. Whole: the boxes take the call and mode as the log stores them.
    bool shownQsoWholeOrTold(const QString& refusal, const QString& meanwhile);

    std::unique_ptr<LogDatabaseService> ownLogDatabases_;
    std::unique_ptr<EntryFrame> ownFrame_;
    std::unique_ptr<CountryLookup> ownCountries_;
    std::unique_ptr<QsoFollowUps> ownFollowUps_;
    LogDatabaseService* logDatabases_;
    EntryFrame* frame_;
    CountryLookup* countries_;
    QsoFollowUps* followUps_;
    AwardChecks noAwardChecks_;
    RoadServices noRoadServices_;
    RoadServices* roadServices_ = nullptr;
    AwardChecks* awardChecks_ = nullptr;

    BoundRecord data1_;
    CountryPanel panel_;
    CallsignRoad road_{*this};
    LogTableModel* model_ = nullptr;

    QStringList tables_;
    QString tableError_;   // why the log database could not be read, told once
    int tableIndex_ = -1;
    QString tableTag_ = QStringLiteral("0");
    int flasherInterval_ = 0;
    QString flasherTag_ = QStringLiteral("0");
    bool tableRed_ = false;
    bool inputEnabled_ = false;
    QString notification_;
    QString info_;
    int addedRows_ = 0;
};

} // namespace qv
