#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>

#include <memory>

namespace qv {

class SqliteStatement;

// SearchDuplicate: is a QSO from a file already in the log? Every value is
// bound; the callsign and time compare whole (the callsign without regard to
// case), never as patterns. A QSO without start time or without band and
// frequency cannot be searched for and counts as a duplicate.
class DuplicateSearch {
public:
    DuplicateSearch(DatabasePtr db, const QString& table);
    ~DuplicateSearch();

    // An index on Date and Callsign so each search is one index look-up.
    void ensureIndex();

    // True for a duplicate (or a QSO that cannot be searched for); detail() then
    // holds the lines the prompt shows.
    bool search(const QString& callsign, const QDate& date, const QString& startTime, const QString& frequencyText,
                const QString& bandText, const QString& mode);
    QString detail() const { return detail_; }

private:
    DatabasePtr db_;
    QString table_;
    QString detail_;
    std::unique_ptr<SqliteStatement> query_; // prepared once: one search a record
};

// The prompt's text for a duplicate (Yes skips, No imports, Cancel ends the pass).
QString DuplicatePromptText(const QString& callsign, const QString& detail);
QString SkipAllPromptText();

} // namespace qv
