#include "cluster/store/ClusterDatabase.h"

#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"

namespace qv {

namespace {
// A burst longer than this is committed part-way so that readers see rows soon.
constexpr int kBatchRows = 500;
}

ClusterDatabase::ClusterDatabase(DatabasePtr db) : db_(std::move(db)) {}

ClusterDatabase::~ClusterDatabase()
{
    try {
        commit();
    } catch (const QvError&) {
    }
    insert_.reset();
}

QString ClusterDatabase::defaultPath()
{
    return ProgramFolder::path(QStringLiteral("Data/Cluster.MDB"));
}

std::unique_ptr<ClusterDatabase> ClusterDatabase::open(const QString& path, QString* error)
{
    try {
        auto db = Database::open(path);
        if (!db->tableExists(QStringLiteral("Cluster")) || !db->tableExists(QStringLiteral("WWV"))) {
            if (error)
                *error = QStringLiteral("%1 has no Cluster or WWV table").arg(path);
            return nullptr;
        }
        // Spots come in bursts while the operator works: a commit must not
        // wait for the disk. The write-ahead log keeps the file whole; a power
        // cut may lose the last spots received, which the node sends again.
        if (db->useWriteAheadLog())
            db->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        return std::unique_ptr<ClusterDatabase>(new ClusterDatabase(std::move(db)));
    } catch (const QvError& e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
}

bool ClusterDatabase::addSpot(const ParsedSpot& s, const QDate& date)
{
    try {
        if (!insert_)
            insert_ = std::make_unique<SqliteStatement>(
                db_->handle(), QStringLiteral("INSERT INTO Cluster (Freq, Call, Info, Time, Date, Spotter) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"));
        if (!inBatch_) {
            db_->exec(QStringLiteral("BEGIN"));
            inBatch_ = true;
        }
        insert_->reset();
        // Values longer than the columns are cut rather than losing the spot.
        insert_->bind({s.kHz, s.call.left(20), s.info.left(50), s.time.left(4), date, s.spotter.left(20)});
        insert_->step();
        if (++batchRows_ >= kBatchRows)
            commit();
        return true;
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmDXCluster_AddSpot"), e.number(), e.description());
        return false;
    }
}

void ClusterDatabase::commit()
{
    if (!inBatch_)
        return;
    inBatch_ = false;
    batchRows_ = 0;
    if (insert_)
        insert_->reset();
    db_->exec(QStringLiteral("COMMIT"));
}

bool ClusterDatabase::addSolar(const SolarReport& r, const QDate& date)
{
    commit();
    const QVariant found = db_->scalar(
        QStringLiteral("SELECT 1 FROM WWV WHERE DATE = ? AND SFI = ? AND REMARKS = ? COLLATE NOCASE"),
        {date, int(r.sfi), r.remarks});
    if (found.isValid())
        return false;
    db_->exec(QStringLiteral("INSERT INTO WWV (DATE, SFI, AIndex, KIndex, REMARKS) VALUES (?, ?, ?, ?, ?)"),
              {date, int(r.sfi), int(r.aIndex), int(r.kIndex), r.remarks});
    return true;
}

qint64 ClusterDatabase::spotCount()
{
    commit();
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Cluster")).toLongLong();
}

void ClusterDatabase::deleteAllSpots()
{
    commit();
    db_->exec(QStringLiteral("DELETE FROM Cluster"));
}

} // namespace qv
