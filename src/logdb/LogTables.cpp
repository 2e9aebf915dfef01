/*
 * Lists the log database files in the Logs folder and the tables of each, checks a name typed for
 * a new log and drops a log table. Each function opens its own connection; logTablesOf only reads,
 * and DeleteLogTable writes.
 */
#include "logdb/LogTables.h"

#include "convert/LikePattern.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"

#include <QDir>

namespace qv {

QStringList logDatabaseFiles()
{
    const QDir logs(ProgramFolder::path(QStringLiteral("Logs")));
    QStringList files;
    // A pattern would follow the file system's case rules; the program's do not.
    for (const QString& f : logs.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (f.endsWith(QLatin1String(".LOG"), Qt::CaseInsensitive) && f.size() > 4)
            files << f;
    return files;
}

QStringList logTablesOf(const QString& databasePath)
{
    auto db = Database::open(databasePath, Database::Mode::ReadOnly);
    QStringList logs;
    for (const QString& t : db->tableNames())
        if (!MatchesLikePattern(t, QStringLiteral("MSys*")))
            logs << t;
    return logs;
}

bool isLogNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII only: an accented or other non-Latin letter is refused.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

NewLogName checkNewLogName(const QString& name)
{
    if (name.isEmpty())
        return NewLogName::Empty;
    // Whole-name matches only: "ALL1" or " ALL" with a space passes.
    if (name.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("GENERAL"), Qt::CaseInsensitive) == 0)
        return NewLogName::NotPermitted;
    return NewLogName::Ok;
}

bool isLoadedLog(const QString& log, const QString& loadedLog)
{
    // An empty loaded name means no log is loaded, so nothing matches. Wildcards in the loaded
    // name widen the match.
    return !loadedLog.isEmpty() && MatchesLikePattern(log, loadedLog);
}

void DeleteLogTable(const QString& databasePath, const QString& log)
{
    auto db = Database::open(databasePath);
    // The name is taken from the file's own list, never from the text given.
    QString stored;
    for (const QString& t : db->tableNames())
        if (t.compare(log, Qt::CaseInsensitive) == 0)
            stored = t;
    if (stored.isEmpty())
        throwJetError(JetError::TableNotFound, log);
    db->exec(QStringLiteral("DROP TABLE ") + Database::quoteIdentifier(stored));
}

} // namespace qv
