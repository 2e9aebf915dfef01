#pragma once

#include "entry/EntryServices.h"
#include "mainwindow/remote/RemoteLogDatabase.h"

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
// When the copy fails the operator is asked: Yes tries again, No keeps copying
// on for the next QSO, Cancel switches copying off.
class RemoteCopy : public QsoFollowUps {
public:
    bool remoteCopyOn() const override;
    bool remoteCopy(const QsoValues& q) override;
    // When a log is loaded: the server reachable, the remote log the loaded
    // one's (followed when the names are kept in step), else copying is
    // switched off and the operator told. False when the operator was asked
    // about an unreachable server (the load ends there).
    bool remoteLoadCheck(const QString& logTable) override;
    QString remoteTarget() const override;

    RemoteLogDatabase& database() { return db_; }
    // Connects with the stored address and password; false with the reason.
    bool connect(QString* why);

    static RemoteCopy& shared();

private:
    void switchOff();
    bool openDatabase(QString* why);
    RemoteLogDatabase db_;
};

} // namespace qv
