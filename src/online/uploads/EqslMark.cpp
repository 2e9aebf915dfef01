/*
 * Sets the eQSL mark in the QSLOut field of one QSO, found by rowid in a table of a log database.
 * Any QvError from the database gives false.
 */
#include "online/uploads/EqslMark.h"

#include "convert/QslMarks.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

namespace qv {

bool markEqslSent(const QString& logFile, const QString& logTable, qint64 recordKey)
{
    try {
        auto db = Database::open(logFile);
        if (!db->tableExists(logTable))
            return false;
        // A table name cannot be bound as a parameter, so it is quoted into the statement text.
        const QString table = Database::quoteIdentifier(db->tableName(logTable));
        const QVariant v = db->scalar(QStringLiteral("SELECT QSLOut FROM %1 WHERE rowid = ?").arg(table), {recordKey});
        if (!v.isValid())
            return false;
        QString field = v.isNull() ? QString() : v.toString();
        const QString t = field.trimmed();
        if (t.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            return true;
        // MergeQSLMark decides the new text. An empty result leaves the row untouched but still
        // returns true.
        const QString merged = MergeQSLMark(QStringLiteral("E"), field);
        if (!merged.isEmpty())
            db->exec(QStringLiteral("UPDATE %1 SET QSLOut = ? WHERE rowid = ?").arg(table), {merged, recordKey});
        return true;
    } catch (const QvError&) {
        return false;
    }
}

} // namespace qv
