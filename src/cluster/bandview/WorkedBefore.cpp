/*
 * Opens the log read-only, prepares two look-up statements on its QSO table and answers each
 * worked-before question by binding and stepping one of them. If opening or preparing fails, no
 * database is kept, and every later question answers false.
 */
#include "cluster/bandview/WorkedBefore.h"

#include "convert/BandPlans.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"

namespace qv {

namespace {

void logWorkedBeforeError(const QvError& e)
{
    if (ErrorLoggingOn())
        ErrorLog(QStringLiteral("frmBandMatrix_Func_WorkedBefore"), e.number(), e.description());
}

} // namespace

WorkedBefore::WorkedBefore(const QString& logPath, const QString& table)
{
    if (logPath.isEmpty() || table.isEmpty())
        return;
    QString stored;
    try {
        db_ = Database::open(logPath, Database::Mode::ReadOnly);
        // A missing table makes every question answer false, with nothing logged.
        if (!db_->tableExists(table)) {
            db_.reset();
            return;
        }
        // The table name is used in the SQL in the spelling the database stores.
        stored = db_->tableName(table);
    } catch (const QvError& e) {
        db_.reset();
        logWorkedBeforeError(e);
        return;
    }
    const QString quoted = Database::quoteIdentifier(stored);
    // The index the look-ups run on; a log that cannot take it (read-only,
    // locked for long) is still answered, by a slower search.
    try {
        const QString index = Database::quoteIdentifier(QStringLiteral("qv_") + stored + QStringLiteral("_call_band"));
        // The index is made through a second, writable connection; if that fails, the failure is
        // only logged.
        Database::open(logPath)->exec(
            QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (Callsign COLLATE NOCASE, Band)").arg(index, quoted));
    } catch (const QvError& e) {
        logWorkedBeforeError(e);
    }
    try {
        anyBand_ = std::make_unique<SqliteStatement>(
            db_->handle(), QStringLiteral("SELECT 1 FROM %1 WHERE Callsign = ?1 COLLATE NOCASE LIMIT 1").arg(quoted));
        onBand_ = std::make_unique<SqliteStatement>(
            db_->handle(),
            QStringLiteral("SELECT 1 FROM %1 WHERE Callsign = ?1 COLLATE NOCASE AND Band BETWEEN ?2 AND ?3 LIMIT 1")
                .arg(quoted));
    } catch (const QvError& e) {
        // All three are dropped together, so workedbefore returns before touching a statement that
        // was never prepared.
        anyBand_.reset();
        onBand_.reset();
        db_.reset();
        logWorkedBeforeError(e);
    }
}

WorkedBefore::~WorkedBefore() = default;

bool WorkedBefore::workedbefore(const QString& call, double kHz, bool currentBandOnly)
{
    if (!db_ || call.isEmpty())
        return false;
    SqliteStatement& q = currentBandOnly ? *onBand_ : *anyBand_;
    try {
        // Resetting before binding and again after stepping leaves the statement ready for the
        // next call, with no read held open in between.
        q.reset();
        q.bind(1, call);
        if (currentBandOnly) {
            // The band edges come from the wide band plan in MHz, so 14025 kHz is looked up as
            // 14.025.
            const BandRange range = GetBandRangeWide(kHz / 1000.0);
            q.bind(2, range.Low);
            q.bind(3, range.High);
        }
        const bool found = q.step();
        q.reset();
        return found;
    } catch (const QvError& e) {
        q.reset();
        logWorkedBeforeError(e);
        return false;
    }
}

} // namespace qv
