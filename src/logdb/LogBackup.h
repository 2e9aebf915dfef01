#pragma once

#include <QString>

namespace qv {

// Where a back-up goes when no destination is given: [FILENAME] BackupPath, else
// the Backup folder of the program folder.
QString BackupDestination();

// The one back-up of the program: the open log database (every Logs/*.LOG with
// [LOGOPTIONS] MultiBackup), Quorvane.ini and the log's station-location file (or
// every Logs/*.SLF) are copied into destination (empty: BackupDestination(),
// which the destination given is stored as). Not silent: a copy that would
// replace a file asks first. logTable names the loaded log, for its
// station-location file. Returns true when everything asked for was copied
// (a copy the operator chose not to replace is not);
// every failure is told.
bool BackupLogFiles(bool silent, const QString& destination, const QString& logTable = QString());

} // namespace qv
