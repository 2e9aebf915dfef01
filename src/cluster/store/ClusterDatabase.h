#pragma once

#include "cluster/spots/SolarLine.h"
#include "cluster/spots/SpotLine.h"
#include "platform/db/Database.h"

#include <QDate>

#include <memory>

namespace qv {

class SqliteStatement;

// Data/Cluster.MDB: the spot database (table Cluster) and the solar table (WWV).
// Spots arrive in bursts, so they are written inside one open transaction that
// commit() ends; the window commits when a burst of lines is done.
class ClusterDatabase {
public:
    // Opens the file; nullptr when it is missing or cannot be opened (*error says why).
    static std::unique_ptr<ClusterDatabase> open(const QString& path, QString* error = nullptr);
    // Data/Cluster.MDB of the program folder.
    static QString defaultPath();

    ~ClusterDatabase();

    // Adds one spot (Date stored ISO). False when the write failed.
    bool addSpot(const ParsedSpot& spot, const QDate& date);
    // Ends the open batch of spot rows.
    void commit();

    // Adds the report unless the table has one of the same day, flux and remarks.
    // True when a row was added.
    bool addSolar(const SolarReport& report, const QDate& date);

    qint64 spotCount();
    // Empties table Cluster.
    void deleteAllSpots();

    Database& database() { return *db_; }

private:
    explicit ClusterDatabase(DatabasePtr db);
    DatabasePtr db_;
    std::unique_ptr<SqliteStatement> insert_;
    bool inBatch_ = false;
    int batchRows_ = 0;
};

} // namespace qv
