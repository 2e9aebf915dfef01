/*
 * Selects the stored QSOs of a callsign pattern and writes QSL-sent marks on them, either in bulk
 * for the pop-up menu or for one QSO after a card is printed. The selection is built once, as SQL
 * with the callsign bound, and writeQslSentMarks reuses it: it reads every change first, then
 * writes them all in one transaction.
 */
#include "qsl/databases/QslSentMarks.h"

#include "convert/QslMarks.h"
#include "platform/Clock.h"
#include "platform/QvError.h"

#include <QSqlQuery>

#include <utility>
#include <vector>

namespace qv {

QslSentSelection qslSentSelection(const QString& table, const QString& callsign, bool unsentOnly,
                                  const QString& direction)
{
    // Any direction other than DESC, in any case, becomes ASC, so only one of two fixed words
    // reaches the SQL.
    const QString dir = direction.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DESC")
                                                                                          : QStringLiteral("ASC");
    QString sql = QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(table)
        + QStringLiteral(" WHERE jet_like(Callsign, ?)");
    // A null and an empty QSLOut both count as unsent.
    if (unsentOnly)
        sql += QStringLiteral(" AND COALESCE(QSLOut, '') = ''");
    sql += QStringLiteral(" ORDER BY \"Date\" %1, STime %1").arg(dir);
    return {sql, {callsign}};
}

QString sentMarkFor(const QString& method, const QString& oldMark)
{
    QString field = oldMark;
    const QString merged = MergeQSLMark(method, field);
    if (!merged.isEmpty())
        return merged;
    // When the merge gives nothing, method "B" gives "B " followed by today's local date as
    // dd/MM/yy.
    return method + QLatin1Char(' ') + Clock::nowLocal().date().toString(QStringLiteral("dd/MM/yy"));
}

int writeQslSentMarks(Database& db, const QString& table, const QString& callsign, const QString& method,
                      bool unsentOnly)
{
    const QString name = db.tableName(table);
    const QslSentSelection sel = qslSentSelection(name, callsign, unsentOnly, QStringLiteral("ASC"));
    std::vector<std::pair<qint64, QString>> changes;
    {
        QString sql = sel.sql;
        // Same WHERE and ORDER BY as the menu's selection, but only the rowid and QSLOut are read.
        sql.replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT rowid, QSLOut FROM"));
        QSqlQuery q = db.exec(sql, sel.binds);
        while (q.next()) {
            const QString old = q.value(1).toString();
            // Queueing writes the method letter alone; sending merges it into the QSO's old mark.
            const QString mark = unsentOnly ? method : sentMarkFor(method, old);
            // A QSO whose mark would stay the same is skipped and not counted; a null QSLOut
            // always counts as a change.
            if (mark != old || q.value(1).isNull())
                changes.emplace_back(q.value(0).toLongLong(), mark);
        }
    }
    // With no change, no transaction is opened and nothing is written.
    if (changes.empty())
        return 0;
    // The updates run after the read query is closed, and the commit comes only after every one
    // succeeded.
    Database::Transaction t(db);
    const QString update = QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE rowid = ?").arg(Database::quoteIdentifier(name));
    for (const auto& [id, mark] : changes)
        db.exec(update, {mark, id});
    t.commit();
    return int(changes.size());
}

void writeCardQslOut(Database& db, const QString& table, const QVariant& qsoNo, const QString& mark)
{
    const QString t = Database::quoteIdentifier(db.tableName(table));
    // The update is keyed by QSONo, so exactly one QSO's QSLOut is meant to change.
    QSqlQuery q = db.exec(QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE QSONo = ?").arg(t), {mark, qsoNo});
    // A QSO deleted since the card was filled is no success.
    if (q.numRowsAffected() != 1)
        throw QvError(3021, QStringLiteral("The QSO of this card is no longer in the log."));
}

} // namespace qv
