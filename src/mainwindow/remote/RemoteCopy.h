#pragma once

#include "entry/EntryServices.h"
#include "mainwindow/remote/RemoteLogDatabase.h"

#include <functional>
#include <memory>

namespace qv {

// The settings of the remote log copy ([LOGOPTIONS]); the password is in the
// secret store, never in Quorvane.ini.
namespace remotekeys {
inline constexpr const char* Address = "RemoteDatabase";         // user@host:port/database
inline constexpr const char* Log = "RemoteLog";                  // the remote log table
inline constexpr const char* CopyOn = "SendToRemoteDatabase";
inline constexpr const char* Sync = "SyncRemoteLogName";
inline constexpr const char* UseId = "RemoteID";                 // on when missing
inline constexpr const char* Host = "RemoteDBHost";
inline constexpr const char* Ip = "RemoteDBIP";
inline constexpr const char* PasswordSecret = "RemoteDatabasePassword";
QString get(const char* key);
void set(const char* key, const QString& value);
} // namespace remotekeys

// The User field of a copy: its own text, else "@" and the station's callsign
// (the operator's without a station location) while the ID is on.
QString remoteUserField(const QString& user, bool useId, const QString& stationCallsign, const QString& operatorCallsign);

// saveRemoteQSO: each saved QSO copied into the remote log while copying is on.
// The copy runs on a thread of its own with its own connection, so a server
// that is slow, gone, or holding the remote log locked never holds up the
// save or the windows; the copies go in the order of the saves. When a copy
// fails or times out the operator is asked: Yes tries it again, No keeps
// copying on for the next QSO, Cancel switches copying off.
class RemoteCopy : public QsoFollowUps {
public:
    RemoteCopy();
    ~RemoteCopy() override;

    bool remoteCopyOn() const override;
    // Queues the QSO's copy and returns at once.
    bool remoteCopy(const QsoValues& q) override;
    // Copies queued or under way (waiting for the operator's answer included).
    bool remoteCopyPending() const override;
    // Where a copy that ends after its save tells it ("Updated Remote Log",
    // "ERROR Remote Log"); called on the window thread.
    void setStatusSink(std::function<void(const QString&)> sink);
    // Runs the window's events until no copy is queued or under way, at most
    // ms; false when copies are still pending (the program's end waits so).
    bool finishCopies(int ms);
    // When a log is loaded: the server reachable, the remote log the loaded
    // one's (followed when the names are kept in step), else copying is
    // switched off and the operator told. False when the operator was asked
    // about an unreachable server (the load ends there).
    bool remoteLoadCheck(const QString& logTable) override;
    QString remoteTarget() const override;

    // The program's end: the QSOs not yet in the remote log (queued, under
    // way or in question), each as its call, date and time.
    QStringList waitingCopyNames() const;
    // Quitting with copies still waiting: the copying stops (a copy under
    // way ends first), and what was not sent is kept in the program folder
    // to be sent at the next start. False, with the reason, when that file
    // cannot be written (the calls then go to the error log).
    bool keepWaitingCopies(QString* why);
    // The file that keeps them.
    static QString keptCopiesPath();

    RemoteLogDatabase& database() { return db_; }
    // Connects with the stored address and password; false with the reason.
    bool connect(QString* why);

    static RemoteCopy& shared();

private:
    struct Copier;
    void switchOff();
    bool loadCheck(const QString& logTable);
    bool openDatabase(QString* why);
    void startCopier();
    void copierStopped(const QString& why, bool reached, int generation);
    // The copies a quit kept, put first in the queue and sent (once a process).
    void resumeKeptCopies();
    RemoteLogDatabase db_;
    std::unique_ptr<Copier> copier_;
};

} // namespace qv
