#pragma once

#include <QList>
#include <QString>

#include <optional>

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
        // Row numbers up to the highest that could not be read (the damaged
        // parts of the table): at most this many rows were lost. -1: unknown.
        qint64 unread = -1;
    };
    QList<TableRows> tables;
    qint64 unplaced = 0; // rows recovered without their table (in MSysRecovered)
    int errorNumber = 0;
    QString description;
};

// The repair of a log or award database: the engine's integrity check, and
// when the file is damaged, what can still be read of it read into a new file
// around the damage (ReadAroundDamage); where even the list of its tables
// cannot be read, the sqlite3 shell's recovery is tried instead. The new file
// must pass the check and hold the damaged file's tables. Only then is the
// damaged file renamed aside and the new one put in its place. A file another
// program holds a lock on is not touched.
RepairOutcome RepairDatabase(const QString& path);

// The lines that tell the operator what a repair kept: one per table
// ("LOG: 2975 of 3000 rows kept, 25 lost"; "LOG: 2806 kept, up to 200 lost
// (...)" when the damaged table could not be counted), and the rows without a
// table.
QStringList RepairRowLines(const RepairOutcome& r);

// The rows a table of the file at path holds; nothing when the file or the
// table cannot be read or counted.
std::optional<qint64> TableRowCount(const QString& path, const QString& table);

} // namespace qv
