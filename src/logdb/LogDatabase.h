#pragma once

#include "logdb/LogLayout.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

class Recordset;

// What CreateLogDatabase ended with; the new-database window turns it into
// focus and button states.
enum class CreateLogDatabaseResult {
    Made,              // the file was made from LOG.TPL (and its award folder, unless declined)
    ExtendedExisting,  // the file was there; the operator chose to make/check its award folder
    NameMissing,       // no name: focus NameDB and hide PROCEED
    ChooseAnotherName, // the file exists and the operator chose another name: focus NameDB
    Failed,            // template missing or the copy refused ("ERROR - 'LOG.TPL' ..." shown)
};

// Makes <program folder>/Logs/<name>.LOG from TPL/LOG.TPL and the log's award
// folder. Messages and questions go through the prompter; silent leaves out the
// confirmations (the first-run wizard).
CreateLogDatabaseResult CreateLogDatabase(const QString& name, bool silent);

// Adds a log table of the QSORecord layout. A name equal to any table of the
// database without regard to case is refused with "LOG <name> EXISTS - USE
// DIFFERENT NAME!" (returns false, nothing added). Other failures raise QvError.
// qslWidth: 15 for the wizard's log, 12 for the new-database window's ADD LOG.
bool CreateLogTable(const QString& databasePath, const QString& logName, int qslWidth = QslWidthWizard);

// The log list of a log database for the entry window's log box.
struct LogTableList {
    QString databasePath; // for the data control
    QString statusText;   // status bar panel 1: path + "  LOAD LOG"
    QStringList logs;     // every table but "MSys*" and "Conversion Errors", in the database's order
    int selectIndex = -1; // the entry to select (the last), -1 when the list is empty
    // Why the database could not be read (damaged, locked, no permission); 0 when it could.
    double errorNumber = 0;
    QString errorDescription;
};
// Nothing when logDatabaseName is empty or its file is missing. A failure is
// written to the error log as "Sub_GetTable" while error logging is on; what was
// got so far is still returned.
std::optional<LogTableList> GetTable(const QString& logDatabaseName);

// True when a field of table matches pattern (the program's wildcards, case-blind).
// A missing database or table raises QvError.
bool FieldExists(const QString& databasePath, const QString& table, const QString& pattern);
// True when a table (system tables included) matches pattern; false when no file.
bool TableExists(const QString& databasePath, const QString& pattern);
// The first table of the remote log database whose name, taken as a pattern,
// logName matches; "" when none or on any failure.
QString FindRemoteTable(const QString& logName, const QString& remoteDatabasePath);

// Adds a field of a DAO type code (1 Yes/No, 4 Long, 6 Single, 8 Date/Time,
// 10 Text; size 0 = the default width). Any failure (the field exists, no such
// table or file) is passed over silently.
void AddFieldToTable(const QString& databasePath, const QString& table, const QString& fieldName, int daoType,
                     int size);

// Upgrades an older fifteen-field log table: Code (Single, default 0) goes in
// before the table's last field (QSONo), as Jet placed it, and every row gets 0.
// Shows "LOG FORMAT UPDATE COMPLETED" ... when done; a table that has Code
// already is passed over silently; other failures show "Can not update database
// <n>". Returns true when the field was added.
bool AddCodeField(const QString& databasePath, const QString& table);

} // namespace qv
