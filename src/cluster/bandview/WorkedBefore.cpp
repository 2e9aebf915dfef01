#include "cluster/bandview/WorkedBefore.h"

#include "convert/BandPlans.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QSqlQuery>

namespace qv {

WorkedBefore::WorkedBefore(const QString& logPath, const QString& table) : table_(table)
{
    if (logPath.isEmpty() || table.isEmpty())
        return;
    try {
        db_ = Database::open(logPath, Database::Mode::ReadOnly);
        if (!db_->tableExists(table))
            db_.reset();
    } catch (const QvError& e) {
        db_.reset();
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmBandMatrix_Func_WorkedBefore"), e.number(), e.description());
    }
}

WorkedBefore::~WorkedBefore() = default;

void WorkedBefore::refreshIfChanged()
{
    // data_version moves whenever another connection commits to the file.
    const qint64 version = db_->scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    if (version == version_)
        return;
    bands_.clear();
    QSqlQuery q = db_->exec(QStringLiteral("SELECT DISTINCT upper(Callsign), Band FROM ")
                            + Database::quoteIdentifier(db_->tableName(table_)));
    while (q.next())
        bands_[q.value(0).toString()].push_back(q.value(1).toFloat());
    version_ = version;
}

bool WorkedBefore::workedbefore(const QString& call, double kHz, bool currentBandOnly)
{
    if (!db_ || call.isEmpty())
        return false;
    try {
        refreshIfChanged();
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("frmBandMatrix_Func_WorkedBefore"), e.number(), e.description());
        return false;
    }
    const auto it = bands_.constFind(call.toUpper());
    if (it == bands_.constEnd())
        return false;
    if (!currentBandOnly)
        return true;
    const BandRange range = GetBandRangeWide(kHz / 1000.0);
    for (float band : *it)
        if (range.Low <= band && band <= range.High)
            return true;
    return false;
}

} // namespace qv
