/*
 * Reads rig models from the program's rig database and, at start-up, refreshes its Rig table from
 * a template. Every call opens the database anew, read-only for lookups. A QvError is written to
 * the error log when logging is on, instead of being passed on.
 */
#include "rig/frame/RigDatabase.h"
#include "logdb/ReferenceIntake.h"

#include "platform/ProgramFolder.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "settings/ErrorLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

namespace qv::rig {

QString rigDatabasePath()
{
    return ProgramFolder::path(QStringLiteral("Data/rig.MDB"));
}

QStringList modelIds(ModelColumn column, const QString& pattern, bool supportedOnly)
{
    QStringList ids;
    try {
        auto db = Database::open(rigDatabasePath(), Database::Mode::ReadOnly);
        const QString table = Database::quoteIdentifier(db->tableName(QStringLiteral("Rig")));
        // Only one of two fixed column names enters the SQL text; the pattern goes in as a bound
        // value.
        const QString field = column == ModelColumn::Name ? QStringLiteral("Rig_Name") : QStringLiteral("Rig_ID");
        QString sql = QStringLiteral("SELECT Rig_ID FROM %1 WHERE jet_like(%2, ?)").arg(table, field);
        if (supportedOnly)
            sql += QStringLiteral(" AND Supported <> 0");
        sql += QStringLiteral(" ORDER BY Rig_ID");
        QSqlQuery q = db->exec(sql, {pattern});
        while (q.next())
            ids << q.value(0).toString();
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("RigDatabase_sub_LoadRigSettings"), e.number(), e.description());
    }
    return ids;
}

std::optional<RigModel> findModel(const QString& id)
{
    try {
        auto db = Database::open(rigDatabasePath(), Database::Mode::ReadOnly);
        const QString table = Database::quoteIdentifier(db->tableName(QStringLiteral("Rig")));
        QSqlQuery q = db->exec(
            QStringLiteral("SELECT Rig_ID, Rig_Name, Baud, Address FROM %1 WHERE jet_like(Rig_ID, ?) ORDER BY Rig_ID")
                .arg(table),
            {id});
        // Only the first row in Rig_ID order is used, so a pattern matching several ids picks the
        // lowest one.
        if (q.next())
            return RigModel{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                            q.value(3).toString()};
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("RigDatabase_Rigselect"), e.number(), e.description());
    }
    return std::nullopt;
}

bool RigUpdater()
{
    const QString tpl = ProgramFolder::path(QStringLiteral("Data/RIGdata.tpl"));
    const QString path = rigDatabasePath();
    // Both files must exist; otherwise nothing is touched and the result is false.
    if (!QFileInfo::exists(tpl) || !QFileInfo::exists(path))
        return false;
    try {
        // One transaction: a failed intake keeps the rig list as it was.
        takeInReference({path, tpl,
                         {{QStringLiteral("Rig"), QStringLiteral("Rig_ID"),
                           {QStringLiteral("CREATE INDEX IF NOT EXISTS main.RIG_ID ON Rig (Rig_ID)")}}}});
    } catch (const QvError& e) {
        if (ErrorLoggingOn())
            ErrorLog(QStringLiteral("Sub_RigUpdater"), e.number(), e.description());
        return false;
    }
    // Reached only after the intake succeeded, so a failed intake leaves the template in place for
    // the next start.
    QFile::remove(tpl);
    return true;
}

} // namespace qv::rig
