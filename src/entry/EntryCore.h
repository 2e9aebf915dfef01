#pragma once

#include "entry/AwardChecks.h"
#include "entry/BoundRecord.h"
#include "entry/CountryPanel.h"
#include "entry/EntryServices.h"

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
    void saveQSO(const QString& computerName, QString& dxLocator);
    void DisableInput();
    void EnableInput();
    bool inputEnabled() const { return inputEnabled_; }

    // Record events (connected to Data1).
    void Data1_Validate(BoundRecord::ValidateEvent* event);
    void Data1_Reposition();

    // A key typed into the callsign box (sets CallsignPending and CallsignChanged).
    void callsignTyped();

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
    QString notificationText() const { return notification_; }
    void setNotification(const QString& text);

    // The band box's value in MHz (0 when it holds no number).
    double bandMHz() const;
    // The QSO date and time of the boxes (today when the date is not one).
    QDateTime qsoDateFromBoxes(bool withStartTime) const;

Q_SIGNALS:
    void inputStateChanged(bool enabled);
    void tablesChanged();
    void flasherChanged();
    void focusRequested(const QString& controlName);
    void notificationChanged();
    void serialChanged();
    // The database file list (SelectDBFile) is to be shown on the Logs folder.
    void showDatabaseList();

private:
    bool contestMode() const;
    QsoValues boxValues() const;
    void reportWriteFailure(const QString& label, double number, const QString& description);
    void loadStationLocation();
    void showRecordCount();
    std::unique_ptr<Recordset> openLog(const DatabasePtr& db, const QString& table);
    void normaliseSortSettings();
    void runFollowUps(const QString& computerName, QString& dxLocator);

    std::unique_ptr<LogDatabaseService> ownLogDatabases_;
    std::unique_ptr<EntryFrame> ownFrame_;
    std::unique_ptr<CountryLookup> ownCountries_;
    std::unique_ptr<QsoFollowUps> ownFollowUps_;
    LogDatabaseService* logDatabases_;
    EntryFrame* frame_;
    CountryLookup* countries_;
    QsoFollowUps* followUps_;
    AwardChecks noAwardChecks_;
    AwardChecks* awardChecks_ = nullptr;

    BoundRecord data1_;
    CountryPanel panel_;
    LogTableModel* model_ = nullptr;

    QStringList tables_;
    int tableIndex_ = -1;
    QString tableTag_ = QStringLiteral("0");
    int flasherInterval_ = 0;
    QString flasherTag_ = QStringLiteral("0");
    bool tableRed_ = false;
    bool inputEnabled_ = false;
    QString notification_;
};

} // namespace qv
