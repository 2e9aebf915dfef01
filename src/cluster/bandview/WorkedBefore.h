#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <memory>

namespace qv {

class Database;

// The band view's worked-before question over the open log, answered from
// memory: the log's callsigns (upper case) with the bands they were worked on,
// read in one pass and read again only after the log file changed. A spot
// therefore never scans the log.
class WorkedBefore {
public:
    // The log file and its table; an empty path or table answers false.
    WorkedBefore(const QString& logPath, const QString& table);
    ~WorkedBefore();

    // Worked at all, or (currentBandOnly) on the wide band plan's band of kHz.
    bool workedbefore(const QString& call, double kHz, bool currentBandOnly);

private:
    void refreshIfChanged();

    QString table_;
    std::shared_ptr<Database> db_;
    qint64 version_ = -1;
    QHash<QString, QVector<float>> bands_;
};

} // namespace qv
