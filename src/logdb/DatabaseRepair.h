#pragma once

#include <QList>
#include <QString>

namespace qv {

// What a repair of a database file ended with.
struct RepairOutcome {
    enum class Kind {
        Sound,    // the file passed the engine's integrity check: nothing was changed
        Repaired, // rebuilt from what could be read; the damaged file is kept beside it
        Failed,   // nothing was changed (errorNumber, description say why)
    };
    Kind kind = Kind::Failed;
    QString keptAs; // Repaired: the damaged file, <name>.damaged-<time>
    // Repaired: the rows of each table in the new file against what the
    // damaged one held, as far as it could still be counted.
    struct TableRows {
        QString table;
        qint64 kept = 0;
        qint64 before = -1;  // -1: the damaged table could not be counted
        qint64 highest = -1; // its highest row number when it could not be counted (-1: unknown too)
    };
    QList<TableRows> tables;
    qint64 unplaced = 0; // rows recovered without their table (in MSysRecovered)
    int errorNumber = 0;
    QString description;
};

// The repair of a log or award database: the engine's integrity check, and
// when the file is damaged, its content recovered (sqlite3 .recover) into a new
// file that must pass the check and hold the damaged file's tables. Only then
// is the damaged file renamed aside and the new one put in its place. A file
// another program holds a lock on is not touched.
RepairOutcome RepairDatabase(const QString& path);

// The lines that tell the operator what a repair kept: one per table
// ("LOG: 2975 of 3000 rows kept, 25 lost"), and the rows without a table.
QStringList RepairRowLines(const RepairOutcome& r);

} // namespace qv
