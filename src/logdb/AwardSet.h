#pragma once

#include <QString>

#include <array>

namespace qv {

// One award database of a log's folder and its template in TPL.
struct AwardDatabaseFile {
    const char* baseName;  // "DXCC": DXCC.MDB in the folder, DXCC.TPL in TPL
    const char* shortName; // the name the messages use
};

// The nine award databases in the order they are made and replaced.
const std::array<AwardDatabaseFile, 9>& awardDatabaseSet();

enum class AwardSetResult {
    Made,           // all nine made
    Declined,       // the operator chose no award folder
    ExistingFolder, // the folder was there: missing files replaced
    Stopped,        // a template missing, files in the way or a copy failed (message shown)
};

// Makes the award folder <program folder>/Logs/<name>/ of a new log database
// with the nine award databases copied from their templates. Unless silent the
// operator is asked first. A folder that exists is only completed.
AwardSetResult MakeAwardSet(const QString& name, bool silent);

// Copies in every award database missing from the folder whose template exists;
// an existing .MDB is never touched. Stops at the first failure with a message
// (number and description). Returns false then.
bool ReplaceMissingAncillaries(const QString& folderName);

} // namespace qv
