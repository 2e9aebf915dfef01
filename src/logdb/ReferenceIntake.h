#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

// Reference lists that come with the program (or from its maker's site) as a
// database file are taken over into a working database by replacing one table
// whole: the beacon list, the rig list, the DXCC entity list and the IOTA
// reference list of a log. The worked data in the same file stay untouched.

struct ReferenceTable {
    QString table;            // in the shipped file and the working database, found without regard to case
    QString sortKey;          // the rows go in in this order
    QStringList indexSql;     // statements run after the rows are in ("CREATE INDEX REF ON IOTA (REF)")
};

struct ReferenceIntake {
    QString working;          // the working database (it must exist)
    QString shipped;          // the shipped file
    std::vector<ReferenceTable> tables;
};

// Why the shipped file cannot be taken in: empty when it is a sound database
// (opened read-only with its schema untrusted, the engine's integrity check
// passed) that holds every table named; otherwise the reason.
QString referenceFileFault(const QString& shipped, const QStringList& tables);

// Replaces each table of the working database by the shipped one, in one
// transaction: the table is made anew with the shipped columns and their
// declared types, filled in sort order, then its indexes are made. Raises
// QvError when the shipped file is unsound or a statement fails; the working
// database then keeps its tables exactly as they were.
void takeInReference(const ReferenceIntake& intake);

// The open log's award folder: the log database's path less ".LOG" (without
// regard to case), or empty when no log database is open.
QString openLogAwardFolder();

// DXCCUpdater2: the DXCC list of the open log's DXCC.MDB replaced from
// TPL/DXCC.tpl, "DXCC Update Complete" shown after the commit. Nothing is
// done or shown when either file is missing; a failure is written to the
// error log ("Sub_DXCCUpdater2") and, when failure is given, its number and
// description put there for the caller to tell. True when replaced.
bool DXCCUpdater2(QString* failure = nullptr);

// IOTAUpdater2: the IOTA list and its version of the open log's IOTA.MDB
// replaced from TPL/IOTA.tpl; unless force, only when the template is younger
// than the register. Shows nothing: its caller does. True when replaced; a
// failure is written to the error log ("Sub_IOTAUpdater2") and, when failure is
// given, its number and description put there.
bool IOTAUpdater2(bool force, QString* failure = nullptr);

} // namespace qv
