#pragma once

#include "online/uploads/UploadRecord.h"
#include "online/uploads/UploadTypes.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace qv {

// One upload waiting for its service's answer.
struct OutboxEntry {
    qint64 id = 0;
    UploadService service = UploadService::Eqsl;
    QString logFile;       // the log database of the saved QSO
    QString logTable;
    qint64 recordKey = 0;  // its row; 0: no stored QSO (an entry of an older file may have none)
    bool markEqsl = false; // eQSL's acceptance marks the row sent
    QString callsign;
    QString record;        // the service's ADIF record, no account data
    // What the record was built with beside the QSO, so it can be built again
    // from the row as stored when it goes; unset in an entry of an older file.
    std::optional<UploadRecordContext> context;
    bool promptOn = false; // the upload question was on when it was saved
    int attempts = 0;
    qint64 nextTry = 0;    // ms since the epoch
};

// The uploads not yet answered, kept in an SQLite file of the program folder so
// that a QSO saved while a service or the network is down still goes out, after
// a restart too. It holds no password, code or key: those are read from the
// secret store when a request is built.
class Outbox {
public:
    // An empty path means Uploads.db in the program folder.
    explicit Outbox(QString path = {});
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    bool isOpen() const { return ok_; }
    QString path() const { return path_; }

    qint64 add(const OutboxEntry& e);
    // False when the entry could not be taken out (the file busy or unwritable).
    bool remove(qint64 id);
    // The record built again (the QSO edited while it waits); false when not written.
    bool replaceRecord(qint64 id, const QString& callsign, const QString& record);
    // The entries waiting for this row of this log table (file compared as the same file).
    std::vector<OutboxEntry> linkedTo(const QString& logFile, const QString& logTable, qint64 recordKey) const;
    // Every entry waiting for a row of this log file, in the outbox's order: for
    // many rows at once (a bulk edit), read in one pass.
    std::vector<OutboxEntry> linkedToLog(const QString& logFile) const;
    // Counts a failed attempt and sets when to try again.
    void retryLater(qint64 id, int attempts, qint64 nextTry);
    // The oldest entry of the service that is due at now (after the entry afterId).
    std::optional<OutboxEntry> nextDue(UploadService s, qint64 now, qint64 afterId = 0) const;
    // The earliest time any entry of the service is due (nothing: none waits).
    std::optional<qint64> earliest(UploadService s) const;
    bool holds(qint64 id) const;
    int count(UploadService s) const;
    int count() const;
    std::vector<OutboxEntry> all() const;
    // A restart is a fresh chance: every entry becomes due.
    void makeAllDue();

    // A paused service keeps its entries until released (Club Log refused the account).
    void setPaused(UploadService s, bool paused);
    bool paused(UploadService s) const;

private:
    QSqlQuery query() const;
    bool addMissingColumns();

    QString path_;
    QString connection_;
    bool ok_ = false;
};

} // namespace qv
