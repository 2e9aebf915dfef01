#pragma once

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
    int errorNumber = 0;
    QString description;
};

// The repair of a log or award database: the engine's integrity check, and
// when the file is damaged, its content recovered (sqlite3 .recover) into a new
// file that must pass the check and hold the damaged file's tables. Only then
// is the damaged file renamed aside and the new one put in its place. A file
// another program holds a lock on is not touched.
RepairOutcome RepairDatabase(const QString& path);

} // namespace qv
