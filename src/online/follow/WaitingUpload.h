#pragma once

#include "online/uploads/Outbox.h"

#include <optional>

namespace qv {

class Database;

// The QSO of one row of a log as the uploads read it; nothing when the row is
// not there. Throws QvError when the log cannot be read.
std::optional<UploadQso> storedUploadQso(Database& log, const QString& table, qint64 rowid);

// What becomes of a waiting upload, its QSO read as the log stores it now.
struct WaitingUploadFate {
    enum Kind {
        Send,       // record: the service's record of the QSO as stored now
        Deleted,    // the row is gone: the QSO was deleted while it waited
        Refused,    // as stored now the QSO fails the upload rule (reason)
        Unreadable, // the log could not be read now (reason): it waits
    };
    Kind kind = Send;
    QString callsign;
    QString record;
    QString reason;
};

// An entry linked to no row (one of an older file) goes as it was stored; one
// without its record's context (also of an older file) goes as stored while
// its row is there. log: the open log the entry's row belongs to, or nullptr
// to open the entry's log file for reading.
WaitingUploadFate waitingUploadFate(const OutboxEntry& e, Database* log = nullptr);

} // namespace qv
