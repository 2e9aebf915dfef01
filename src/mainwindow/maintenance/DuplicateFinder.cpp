#include "mainwindow/maintenance/DuplicateFinder.h"

#include "platform/db/Database.h"

#include <QSqlRecord>

namespace qv {

namespace {
constexpr int kBatch = 250;
} // namespace

DuplicateFinder::DuplicateFinder(std::shared_ptr<Database> db, const QString& logTable)
    : db_(std::move(db)), table_(Database::quoteIdentifier(db_->tableName(logTable)))
{
}

QString DuplicateFinder::groupKeys(const QString& alias) const
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return a + QStringLiteral("Callsign COLLATE NOCASE, ") + a + QStringLiteral("Date, ") + a
        + QStringLiteral("STime COLLATE NOCASE, ") + a + QStringLiteral("Mode COLLATE NOCASE");
}

int DuplicateFinder::countGroups() const
{
    return db_->scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM ") + table_ + QStringLiteral(" GROUP BY ")
                       + groupKeys(QString()) + QStringLiteral(" HAVING COUNT(*) > 1)"))
        .toInt();
}

DuplicateFinder::Listing DuplicateFinder::listDuplicates() const
{
    // One pass over the log: each QSO with the size of its group.
    QSqlQuery q = db_->exec(QStringLiteral("SELECT * FROM (SELECT L.*, COUNT(*) OVER (PARTITION BY ") + groupKeys(QStringLiteral("L"))
                            + QStringLiteral(") AS qv_group_size FROM ") + table_
                            + QStringLiteral(" AS L) WHERE qv_group_size > 1 ORDER BY ") + groupKeys(QString())
                            + QStringLiteral(", QSONo"));
    Listing out;
    const QSqlRecord rec = q.record();
    const int shown = rec.count() - 1;   // the group size is the finder's own
    for (int i = 0; i < shown; ++i) {
        out.columns << rec.fieldName(i);
        if (rec.fieldName(i).compare(QLatin1String("QSONo"), Qt::CaseInsensitive) == 0)
            out.qsoNoColumn = i;
    }
    while (q.next()) {
        QVariantList row;
        row.reserve(shown);
        for (int i = 0; i < shown; ++i)
            row << q.value(i);
        out.rows << row;
    }
    return out;
}

QList<qint64> DuplicateFinder::surplusQsos() const
{
    QSqlQuery q = db_->exec(QStringLiteral("SELECT QSONo FROM (SELECT QSONo, ROW_NUMBER() OVER (PARTITION BY ")
                            + groupKeys(QString()) + QStringLiteral(" ORDER BY QSONo) AS k FROM ") + table_
                            + QStringLiteral(") WHERE k > 1 ORDER BY QSONo"));
    QList<qint64> out;
    while (q.next())
        out << q.value(0).toLongLong();
    return out;
}

bool DuplicateFinder::removeQso(qint64 qsoNo)
{
    const qint64 before = db_->totalChanges();
    db_->exec(QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE QSONo = ?"), {qsoNo});
    return db_->totalChanges() > before;
}

int DuplicateFinder::removeSurplus(const QList<qint64>& qsoNos, const std::function<bool(int)>& carryOn)
{
    Database::Transaction transaction(*db_);
    const QString sql = QStringLiteral("DELETE FROM ") + table_ + QStringLiteral(" WHERE QSONo = ?");
    int deleted = 0;
    for (qsizetype at = 0; at < qsoNos.size();) {
        const qsizetype end = std::min(at + kBatch, qsoNos.size());
        for (; at < end; ++at) {
            db_->exec(sql, {qsoNos.at(at)});
            ++deleted;
        }
        if (at < qsoNos.size() && carryOn && !carryOn(deleted))
            break;
    }
    transaction.commit();
    return deleted;
}

} // namespace qv
