#pragma once

#include "cluster/spots/SolarLine.h"
#include "cluster/spots/SpotLine.h"
#include "platform/db/Database.h"

#include <QDate>

#include <deque>
#include <memory>
#include <vector>

namespace qv {

class SqliteStatement;

// Data/Cluster.MDB: the spot database (table Cluster) and the solar table (WWV).
// Rows wait in memory and are written together by storeWaiting(), which never
// waits for another program's lock: while the file is locked the rows keep
// waiting (nothing is lost) and the caller is told, so it can try again later.
class ClusterDatabase {
public:
    // Opens the file; nullptr when it is missing or cannot be opened (*error says why).
    static std::unique_ptr<ClusterDatabase> open(const QString& path, QString* error = nullptr);
    // Data/Cluster.MDB of the program folder.
    static QString defaultPath();

    ~ClusterDatabase();

    // Adds one spot (Date stored ISO) to the rows waiting to be written.
    void addSpot(const ParsedSpot& spot, const QDate& date);
    // Adds the report unless the table, or the rows waiting, have one of the
    // same day, flux and remarks. True when it was taken.
    bool addSolar(const SolarReport& report, const QDate& date);

    enum class Store {
        Written,   // every waiting row is in the file
        Locked,    // another connection holds the write lock: the rows wait
        Failed,    // the write failed otherwise (*why): the rows wait
    };
    // Writes the waiting rows in one transaction, without waiting for a lock.
    Store storeWaiting(QString* why = nullptr);
    // Spots (and solar reports) not yet in the file.
    int waitingSpots() const { return int(spots_.size()); }
    int waitingRows() const { return int(spots_.size() + solar_.size()); }

    // Spots in the file and waiting.
    qint64 spotCount();
    // Empties table Cluster and drops the waiting spots.
    void deleteAllSpots();

    Database& database() { return *db_; }

private:
    struct WaitingSpot {
        qint32 kHz;
        QString call, info, time;
        QDate date;
        QString spotter;
    };
    struct WaitingSolar {
        SolarReport report;
        QDate date;
    };
    explicit ClusterDatabase(DatabasePtr db);
    void writeRows();

    DatabasePtr db_;
    std::unique_ptr<SqliteStatement> insert_;
    std::deque<WaitingSpot> spots_;
    std::vector<WaitingSolar> solar_;
};

} // namespace qv
