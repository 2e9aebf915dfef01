#include "logdb/LogDatabase.h"

#include "logdb/AwardSet.h"
#include "convert/LikePattern.h"
#include "platform/LineEnds.h"
#include "platform/ProgramFolder.h"
#include "platform/Prompter.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "settings/ErrorTrap.h"
#include "platform/Say.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace qv {

namespace {

// A first look at a log that changes nothing on disk. A writing connection
// takes a write-ahead log beside the file in (and deletes it) as soon as it
// opens, even when the file then proves damaged: a damaged file is found here,
// read-only, and the file and its write-ahead log stay exactly as they were.
void lookWithoutChanging(const QString& path)
{
    const QString shared = path + QStringLiteral("-shm");
    const bool hadShared = QFileInfo::exists(shared);
    try {
        Database::open(path, Database::Mode::ReadOnly);
    } catch (const QvError& e) {
        // The read-only look may have made the index of the write-ahead log; it
        // is not left beside a file that is not used.
        if (!hadShared)
            QFile::remove(shared);
        if (e.number() == JetError::UnrecognizedFormat)
            throw;
        // Anything else (a lock, no permission) the writing open tells.
    }
}

// The file and its folder can be written (the folder holds the journal and the
// write-ahead log). access() also answers for root, for whom a read-only mount
// or an immutable file or folder is not writable either.
bool writableHere(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    return ::access(file.constData(), W_OK) == 0 && ::access(folder.constData(), W_OK) == 0;
}

} // namespace

CreateLogDatabaseResult CreateLogDatabase(const QString& name, bool silent)
{
    if (name.isEmpty()) {
        say(QStringLiteral("You require a Database Name before proceeding!"), QMessageBox::Warning);
        return CreateLogDatabaseResult::NameMissing;
    }
    const QString path = LogDatabasePath(name);
    const QString folderName = QFileInfo(path).completeBaseName();

    if (QFileInfo::exists(path)) {
        const auto answer = Prompter::instance().message(
            path + QStringLiteral(" ALREADY EXISTS") + kCr + QStringLiteral("DO YOU WISH TO MAKE DATABASE EXTENSION? ")
                + kCr + QStringLiteral("'NO' TO CHOOSE ANOTHER DATABASE NAME"),
            QStringLiteral("LOG DATABASE EXISTS"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
        if (answer != QMessageBox::Yes)
            return CreateLogDatabaseResult::ChooseAnotherName;
        // Only the award folder is made; the existing file is never replaced.
        MakeAwardSet(folderName, silent);
        return CreateLogDatabaseResult::ExtendedExisting;
    }

    if (!silent)
        say(QStringLiteral("Full Path and Name of Database:") + kCr + path);

    const QString missing = QStringLiteral("ERROR - 'LOG.TPL' (Log template) file is missing");
    const QString tpl = ProgramFolder::path(QStringLiteral("TPL/LOG.TPL"));
    if (!QFileInfo(tpl).isFile()) {
        say(missing, QMessageBox::Critical);
        return CreateLogDatabaseResult::Failed;
    }
    // Copy under the template's name, then rename: a copy cut short never
    // carries the log's name, and the next run clears the leftover.
    const QString logsDir = QFileInfo(path).absolutePath();
    QDir().mkpath(logsDir);
    const QString leftover = logsDir + QStringLiteral("/LOG.TPL");
    QFile::remove(leftover);
    // A log left by a database of the same name that is gone would be replayed into the new one.
    if (!QFileInfo::exists(path))
        Database::removeSideFiles(path);
    QFile copy(tpl);
    if (!copy.copy(leftover) || !QFile::rename(leftover, path)) {
        QFile::remove(leftover);
        // The message names the template; the second line says what really stopped it.
        QString why = copy.error() != QFileDevice::NoError ? copy.errorString() : QString();
        if (!writableHere(logsDir + QStringLiteral("/.")))
            why = QDir::toNativeSeparators(logsDir) + QStringLiteral(" can not be written");
        say(why.isEmpty() ? missing : missing + kCr + why, QMessageBox::Critical);
        return CreateLogDatabaseResult::Failed;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);

    MakeAwardSet(folderName, silent);
    return CreateLogDatabaseResult::Made;
}

bool CreateLogTable(const QString& databasePath, const QString& logName, int qslWidth)
{
    auto db = Database::open(databasePath);
    // Every table counts, the engine's own included.
    const QVariant clash = db->scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "AND lower(name) = lower(?)"),
                                      {logName});
    if (clash.isValid() || logName.compare(QLatin1String("sqlite_sequence"), Qt::CaseInsensitive) == 0) {
        say(QStringLiteral("LOG ") + logName + QStringLiteral(" EXISTS - USE DIFFERENT NAME!"),
            QMessageBox::Warning);
        return false;
    }
    db->exec(logTableSql(logName, qslWidth));
    return true;
}

// A damaged file is found by a read-only look first, so it and a write-ahead log
// beside it are left exactly as they were (error 3343); a file or Logs folder
// that cannot be written gives 3027 (read-only), not a lock.
std::optional<LogTableList> GetTable(const QString& logDatabaseName)
{
    if (logDatabaseName.isEmpty())
        return std::nullopt;
    const QString path = ProgramFolder::path(QStringLiteral("Logs/") + logDatabaseName);
    if (!QFileInfo(path).isFile())
        return std::nullopt;

    LogTableList list;
    list.databasePath = path;
    list.statusText = path + QStringLiteral("  LOAD LOG");
    ErrorTrap trap(QStringLiteral("Sub_GetTable"));
    trap.run([&] {
        lookWithoutChanging(path);
        // A log that cannot be written to is no log to work in; SQLite would
        // only say it cannot open the file, as for one locked by another program.
        if (!writableHere(path))
            throwJetError(JetError::ReadOnlyDatabase, path);
        auto db = Database::open(path);
        // A log another program is writing could be read but never saved to.
        db->checkWriteLockFree();
        for (const QString& t : db->tableNames()) {
            if (MatchesLikePattern(t, QStringLiteral("MSys*"))
                || t.compare(QLatin1String("Conversion Errors"), Qt::CaseInsensitive) == 0)
                continue;
            list.logs << t;
        }
    });
    if (trap.failed()) {
        list.errorNumber = trap.errorNumber();
        list.errorDescription = trap.errorDescription();
    }
    list.selectIndex = int(list.logs.size()) - 1;
    return list;
}

bool FieldExists(const QString& databasePath, const QString& table, const QString& pattern)
{
    auto db = Database::open(databasePath, Database::Mode::ReadOnly);
    for (const QString& field : db->columnNames(table))
        if (MatchesLikePattern(field, pattern))
            return true;
    return false;
}

bool TableExists(const QString& databasePath, const QString& pattern)
{
    if (!QFileInfo(databasePath).isFile())
        return false;
    auto db = Database::open(databasePath, Database::Mode::ReadOnly);
    auto q = db->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    while (q.next())
        if (MatchesLikePattern(q.value(0).toString(), pattern))
            return true;
    return false;
}

QString FindRemoteTable(const QString& logName, const QString& remoteDatabasePath)
{
    if (remoteDatabasePath.isEmpty() || !QFileInfo(remoteDatabasePath).isFile())
        return QString();
    QString found;
    try {
        auto db = Database::open(remoteDatabasePath, Database::Mode::ReadOnly);
        for (const QString& t : db->tableNames()) {
            if (MatchesLikePattern(t, QStringLiteral("MSYS*")))
                continue;
            if (MatchesLikePattern(logName, t)) {
                found = t;
                break;
            }
        }
    } catch (const QvError&) {
        return QString(); // no remote log: the caller carries on without one
    }
    return found;
}

void AddFieldToTable(const QString& databasePath, const QString& table, const QString& fieldName, int daoType,
                     int size)
{
    try {
        auto db = Database::open(databasePath);
        const QString stored = db->tableName(table);
        QString type = daoType == DaoType::Text ? columnTypeFor(daoType, size) : columnTypeFor(daoType, 0);
        // A Yes/No field is No until set, on the rows already there as on new ones:
        // a NULL would read as neither.
        if (daoType == DaoType::Boolean)
            type += QStringLiteral(" DEFAULT 0");
        db->exec(QStringLiteral("ALTER TABLE ") + Database::quoteIdentifier(stored) + QStringLiteral(" ADD COLUMN ")
                 + Database::quoteIdentifier(fieldName) + QLatin1Char(' ') + type);
    } catch (const QvError&) {
        // Callers add fields that may be there already; every failure is passed over.
    }
}

namespace {

// Rebuilds table with Code (Single, default 0) before its last field, keeping
// every other field's declaration, the rows and the counter.
void insertCodeField(Database& db, const QString& table)
{
    const QString createSql =
        db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .toString();
    const bool autoIncrement = createSql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    auto q = db.exec(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                     {table});
    QStringList names, defs;
    while (q.next()) {
        const QString name = q.value(0).toString();
        QString def = Database::quoteIdentifier(name) + QLatin1Char(' ') + q.value(1).toString();
        if (q.value(4).toInt() != 0)
            def += autoIncrement ? QStringLiteral(" PRIMARY KEY AUTOINCREMENT") : QStringLiteral(" PRIMARY KEY");
        if (q.value(2).toInt() != 0)
            def += QStringLiteral(" NOT NULL");
        if (!q.value(3).isNull())
            def += QStringLiteral(" DEFAULT ") + q.value(3).toString();
        names << Database::quoteIdentifier(name);
        defs << def;
    }
    q.finish();
    const QString codeDef = QStringLiteral("\"Code\" SINGLE DEFAULT 0");
    defs.insert(defs.isEmpty() ? 0 : defs.size() - 1, codeDef);

    const QString temp = table + QStringLiteral("_upgrade");
    const QString qTable = Database::quoteIdentifier(table);
    const QString qTemp = Database::quoteIdentifier(temp);
    const QString cols = names.join(QStringLiteral(", "));
    const bool counted = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
                             .toInt() > 0;
    const QVariant oldSeq = counted
        ? db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table})
        : QVariant();

    Database::Transaction transaction(db);
    db.exec(QStringLiteral("CREATE TABLE ") + qTemp + QStringLiteral(" (") + defs.join(QStringLiteral(", "))
            + QLatin1Char(')'));
    db.exec(QStringLiteral("INSERT INTO ") + qTemp + QStringLiteral(" (") + cols + QStringLiteral(") SELECT ")
            + cols + QStringLiteral(" FROM ") + qTable + QStringLiteral(" ORDER BY rowid"));
    db.exec(QStringLiteral("DROP TABLE ") + qTable);
    db.exec(QStringLiteral("ALTER TABLE ") + qTemp + QStringLiteral(" RENAME TO ") + qTable);
    if (oldSeq.isValid() && !oldSeq.isNull()) {
        // Numbers of deleted last rows are not given out again.
        db.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
        db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, max(?, "
                               "(SELECT coalesce(max(rowid), 0) FROM ")
                    + qTable + QStringLiteral(")))"),
                {table, oldSeq});
    }
    transaction.commit();
}

} // namespace

bool AddCodeField(const QString& databasePath, const QString& table)
{
    bool added = false;
    try {
        {
            auto db = Database::open(databasePath);
            const QString stored = db->tableName(table);
            if (db->columnNames(stored).contains(QStringLiteral("Code"), Qt::CaseInsensitive))
                throwJetError(JetError::FieldDefinedTwice);
            insertCodeField(*db, stored);
        }
        auto db = Database::open(databasePath);
        db->exec(QStringLiteral("UPDATE ") + Database::quoteIdentifier(db->tableName(table))
                 + QStringLiteral(" SET Code = 0"));
        added = true;
    } catch (const QvError& e) {
        if (int(e.number()) != JetError::FieldDefinedTwice)
            say(QStringLiteral("Can not update database ") + QString::number(int(e.number())) + kCrLf
                    + e.description(),
                QMessageBox::Critical);
        return false;
    }
    say(QStringList{QStringLiteral("LOG FORMAT UPDATE COMPLETED"),
                    QStringLiteral("LATER - RUN LOG CHECK ROBOT TO UPDATE THE LOG DATABASE WITH NEW VALUES"),
                    QStringLiteral("SOME NEW LOG FUNCTIONS WILL NOT BE AVAILABLE UNTIL THE LOG CHECK ROBOT HAS "
                                   "UPDATED YOUR LOG"),
                    QStringLiteral("NOW SELECT AND RE-LOAD YOUR LOG")}
            .join(kCrLf));
    return added;
}

} // namespace qv
