/*
 * Finds and deletes QSOs of one log table that agree in callsign, date, start time and mode, using
 * SQL built around a GROUP BY over four normalised key expressions. countGroups runs the grouping
 * on its own, while listDuplicates and surplusQsos join the groups back to the log rows. removeQso
 * and removeSurplus delete by QSONo, read the affected QSOs before deleting, and pass them to
 * tellQsosRemoved afterwards. Listing goes through a separate read-only query object, created on
 * first use from the database path.
 */
#include "mainwindow/maintenance/DuplicateFinder.h"

#include "logdb/QsoRemoval.h"
#include "platform/db/Database.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/SqliteErrors.h"

#include <QSqlRecord>

namespace qv {

namespace {
// carryOn is asked after each full batch: for 250 deletions, after 100 and after 200.
constexpr int kBatch = 100;
} // namespace

DuplicateFinder::~DuplicateFinder() = default;

// table_ can use db_ in its initialiser because db_ is declared first in the class.
DuplicateFinder::DuplicateFinder(std::shared_ptr<Database> db, const QString& logTable)
    : db_(std::move(db)), table_(Database::quoteIdentifier(db_->tableName(logTable)))
{
}

namespace {
// The four fields that make QSOs equal, as compared: texts without regard to
// case, an empty field and one without a value alike.
QStringList keyExpressions(const QString& alias)
{
    // With alias "L", each column becomes "L.Callsign" and so on.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // COALESCE makes NULL and '' the same key; Date is compared exactly, while the other three are
    // upper-cased.
    return {QStringLiteral("COALESCE(upper(%1Callsign), '')").arg(a), QStringLiteral("COALESCE(%1Date, '')").arg(a),
            QStringLiteral("COALESCE(upper(%1STime), '')").arg(a), QStringLiteral("COALESCE(upper(%1Mode), '')").arg(a)};
}
} // namespace

QString DuplicateFinder::groupKeys(const QString& alias) const { return keyExpressions(alias).join(QStringLiteral(", ")); }

QString DuplicateFinder::groupsJoined(const QString& extra) const
{
    // The groups (found by one GROUP BY) joined back to the log: SQLite indexes
    // the few groups on the fly, so each QSO costs one look-up.
    const QStringList plain = keyExpressions(QString());
    const QStringList log = keyExpressions(QStringLiteral("L"));
    const char* names[] = {"c", "d", "t", "m"};
    QStringList select, on;
    for (int i = 0; i < 4; ++i) {
        select << plain.at(i) + QStringLiteral(" AS ") + QLatin1String(names[i]);
        on << log.at(i) + QStringLiteral(" = g.") + QLatin1String(names[i]);
    }
    // CROSS JOIN keeps the log as the outer loop (SQLite never reorders it).
    return QStringLiteral("FROM ") + table_ + QStringLiteral(" AS L CROSS JOIN (SELECT ") + select.join(QStringLiteral(", ")) + extra
        + QStringLiteral(" FROM ") + table_ + QStringLiteral(" GROUP BY 1, 2, 3, 4 HAVING COUNT(*) > 1) AS g ON ")
        + on.join(QStringLiteral(" AND "));
}

// Counts groups, not QSOs: three equal QSOs make one group.
int DuplicateFinder::countGroups() const
{
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + table_ + QStringLiteral(" GROUP BY ")
                       + groupKeys(QString()) + QStringLiteral(" HAVING COUNT(*) > 1)"))
        .toInt();
}

DuplicateFinder::Listing DuplicateFinder::listDuplicates() const
{
    // reader_ is mutable so that this const method can create it on first use.
    if (!reader_)
        reader_ = std::make_unique<ReadOnlyQuery>(db_->path());
    QueryRows rows = reader_->run(QStringLiteral("SELECT L.* ") + groupsJoined(QString()) + QStringLiteral(" ORDER BY ")
                                  + groupKeys(QStringLiteral("L")) + QStringLiteral(", L.QSONo"));
    Listing out;
    out.columns = rows.fields;
    // qsoNoColumn ends at the last column named QSONo in any case, or stays -1 when there is none.
    for (int i = 0; i < out.columns.size(); ++i)
        if (out.columns.at(i).compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0)
            out.qsoNoColumn = i;
    out.rows.reserve(qsizetype(rows.rows.size()));
    for (QVariantList& row : rows.rows)
        out.rows << std::move(row);
    return out;
}

QList<qint64> DuplicateFinder::surplusQsos() const
{
    // keep is each group's lowest QSONo; every other member is surplus. A group of 5, 9 and 12
    // yields 9 and 12.
    QSqlQuery q = db_->exec(QStringLiteral("SELECT L.QSONo ") + groupsJoined(QStringLiteral(", MIN(QSONo) AS keep"))
                            + QStringLiteral(" WHERE L.QSONo <> g.keep ORDER BY L.QSONo"));
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

bool DuplicateFinder::removeQso(qint64 qsoNo)
{
    // An unchanged total-changes count after the DELETE means no row matched, so nothing is
    // reported and false is returned.
    const qint64 before = db_->totalChanges();
    const QList<RemovedQso> gone = readQsos(*db_, table_, {qsoNo});
    db_->exec(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE QSONo = ?"), {qsoNo});
    if (db_->totalChanges() == before)
        return false;
    tellQsosRemoved(*db_, gone);
    return true;
}

int DuplicateFinder::removeSurplus(const QList<qint64>& qsoNos, const std::function<bool(int)>& carryOn)
{
    // What goes is read first: the award registers follow once it is gone.
    const QList<RemovedQso> gone = readQsos(*db_, table_, qsoNos);
    // A throw from throwSqlError leaves before commit() runs.
    Database::Transaction transaction(*db_);
    QSqlQuery del(db_->connection());
    if (!del.prepare(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE QSONo = ?")))
        throwSqlError(del.lastError());
    int deleted = 0;
    QList<qint64> removed;
    for (qsizetype at = 0; at < qsoNos.size();) {
        const qsizetype end = std::min(at + kBatch, qsoNos.size());
        for (; at < end; ++at) {
            removed << qsoNos.at(at);
            del.bindValue(0, qsoNos.at(at));
            if (!del.exec())
                throwSqlError(del.lastError());
            ++deleted;
        }
        // carryOn is not asked after the final batch; a false answer breaks out, and what was
        // deleted so far is still committed.
        if (at < qsoNos.size() && carryOn && !carryOn(deleted))
            break;
    }
    transaction.commit();
    // A run stopped half way told only what it removed.
    QList<RemovedQso> told;
    // Only the read QSOs whose rowid is among the deleted QSONo values are reported.
    for (const RemovedQso& q : gone)
        if (removed.contains(q.rowid))
            told << q;
    tellQsosRemoved(*db_, told);
    return deleted;
}

} // namespace qv
