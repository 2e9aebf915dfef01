#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The logs (tables) of the log database files in the program's Logs folder:
// what the new-database window lists, adds and deletes.

// Every *.LOG file of <program folder>/Logs (case-blind), by name.
QStringList logDatabaseFiles();

// The logs of a log database file: every table but the engine's own and
// "MSys*" ones, in the database's order. A missing, damaged or locked file
// raises QvError.
QStringList logTablesOf(const QString& databasePath);

// Whether a name typed for a new log may be used.
enum class NewLogName {
    Ok,
    Empty,        // "NOT POSSIBLE TO ADD A NEW LOG - LOG REQUIRES A NAME!"
    NotPermitted, // "ALL" and "GENERAL", any letter case
};
NewLogName checkNewLogName(const QString& name);

// The characters a log or database name may hold: letters, digits and "_".
bool isLogNameCharacter(QChar c);

// True when log is the loaded log: it matches the loaded log's name taken as
// a pattern, without regard to case (whatever database file it is in).
bool isLoadedLog(const QString& log, const QString& loadedLog);

// Drops the log from the database. The name must be one of the file's own
// logs (TableNotFound otherwise) and goes into the statement quoted. Any
// failure (a lock held by another connection, a read-only file) raises
// QvError and leaves the log where it was.
void DeleteLogTable(const QString& databasePath, const QString& log);

} // namespace qv
