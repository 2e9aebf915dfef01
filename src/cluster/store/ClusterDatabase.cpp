#include "cluster/store/ClusterDatabase.h"

#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/JetErrors.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"

#include <sqlite3.h>

namespace qv {

ClusterDatabase::ClusterDatabase(DatabasePtr db) : db_(std::move(db)) {}

ClusterDatabase::~ClusterDatabase()
{
    // A last try: the window keeps its spots until it closes, then the file
    // gets whatever it can take.
    if (waitingRows() > 0 && storeWaiting() != Store::Written && ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmDXCluster_AddSpot"), JetError::RecordLocked,
                 QStringLiteral("%1 spots not written to Cluster.MDB").arg(waitingRows()));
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
        // The window never waits for another program's lock on this file: a
        // write that finds it locked keeps its rows for later instead.
        sqlite3_busy_timeout(db->handle(), 0);
        if (!db->tableExists(QStringLiteral("Cluster")) || !db->tableExists(QStringLiteral("WWV"))) {
            if (error)
                *error = QStringLiteral("%1 has no Cluster or WWV table").arg(path);
            return nullptr;
        }
        // Spots come in bursts while the operator works: a commit must not
        // wait for the disk. The write-ahead log keeps the file whole (and
        // lets the window read while another program writes); a power cut may
        // lose the last spots received, which the node sends again.
        if (db->useWriteAheadLog())
            db->exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
        return std::unique_ptr<ClusterDatabase>(new ClusterDatabase(std::move(db)));
    } catch (const QvError& e) {
        if (error)
            *error = e.description();
        return nullptr;
    }
}

void ClusterDatabase::addSpot(const ParsedSpot& s, const QDate& date)
{
    // Values longer than the columns are cut rather than losing the spot.
    spots_.push_back({s.kHz, s.call.left(20), s.info.left(50), s.time.left(4), date, s.spotter.left(20)});
}

bool ClusterDatabase::addSolar(const SolarReport& r, const QDate& date)
{
    for (const WaitingSolar& w : solar_)
        if (w.date == date && w.report.sfi == r.sfi && w.report.remarks.compare(r.remarks, Qt::CaseInsensitive) == 0)
            return false;
    const QVariant found = db_->scalar(
        QStringLiteral("SELECT 1 FROM WWV WHERE DATE = ? AND SFI = ? AND REMARKS = ? COLLATE NOCASE"),
        {date, int(r.sfi), r.remarks});
    if (found.isValid())
        return false;
    solar_.push_back({r, date});
    return true;
}

void ClusterDatabase::writeRows()
{
    if (!insert_)
        insert_ = std::make_unique<SqliteStatement>(
            db_->handle(), QStringLiteral("INSERT INTO Cluster (Freq, Call, Info, Time, Date, Spotter) "
                                          "VALUES (?, ?, ?, ?, ?, ?)"));
    for (const WaitingSpot& s : spots_) {
        insert_->reset();
        insert_->bindInt64(1, s.kHz);
        insert_->bind({s.call, s.info, s.time, s.date, s.spotter}, 2);
        insert_->step();
    }
    insert_->reset();
    for (const WaitingSolar& w : solar_)
        db_->exec(QStringLiteral("INSERT INTO WWV (DATE, SFI, AIndex, KIndex, REMARKS) VALUES (?, ?, ?, ?, ?)"),
                  {w.date, int(w.report.sfi), int(w.report.aIndex), int(w.report.kIndex), w.report.remarks});
}

ClusterDatabase::Store ClusterDatabase::storeWaiting(QString* why)
{
    if (spots_.empty() && solar_.empty())
        return Store::Written;
    sqlite3* h = db_->handle();
    auto locked = [](int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; };
    // The write lock first: when another connection holds it, this answers at
    // once (no busy wait) and nothing has been touched.
    int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (why)
            *why = QString::fromUtf8(sqlite3_errmsg(h));
        return locked(rc) ? Store::Locked : Store::Failed;
    }
    try {
        writeRows();
    } catch (const QvError& e) {
        if (insert_)
            insert_->reset();
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        if (why)
            *why = e.description();
        return Store::Failed;
    }
    rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Without a write-ahead log the commit waits for readers: try later.
        if (why)
            *why = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        return locked(rc) ? Store::Locked : Store::Failed;
    }
    spots_.clear();
    solar_.clear();
    return Store::Written;
}

qint64 ClusterDatabase::spotCount()
{
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Cluster")).toLongLong() + qint64(spots_.size());
}

void ClusterDatabase::deleteAllSpots()
{
    db_->exec(QStringLiteral("DELETE FROM Cluster"));
    spots_.clear();
}

} // namespace qv
