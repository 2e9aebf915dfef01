#pragma once

#include <QString>

#include <memory>

namespace qv {

class Database;
class SqliteStatement;

// The band view's worked-before question over the open log: one bound,
// case-insensitive look-up of the callsign per spot on the log's index of
// callsigns (made once, when missing, as the band view opens), so a spot never
// scans the log and a QSO saved meanwhile counts at once.
class WorkedBefore {
public:
    // The log file and its table; an empty path or table answers false.
    WorkedBefore(const QString& logPath, const QString& table);
    ~WorkedBefore();

    // Worked at all, or (currentBandOnly) on the wide band plan's band of kHz.
    bool workedbefore(const QString& call, double kHz, bool currentBandOnly);

private:
    std::shared_ptr<Database> db_;
    std::unique_ptr<SqliteStatement> anyBand_;
    std::unique_ptr<SqliteStatement> onBand_;
};

} // namespace qv
