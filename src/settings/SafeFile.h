#pragma once

#include <QByteArray>
#include <QString>

namespace qv {

// Why a file operation failed, with the VB error number the program's error
// handlers log for it (70 permission denied, 76 path not found, 75 any other
// path or file access error).
struct FileFailure {
    double number = 0;
    QString description;
    // The disk's refusal in the operator's words ("Disk full", "Read-only
    // disk", "Read-only folder"), empty for any other failure.
    QString plain;
};

// Replaces the file at path with bytes so that a crash or a full disk never
// leaves half a file: the bytes go to the temporary file replacementTempPath(path)
// in the same folder, are flushed to disk, and the temporary file is then renamed
// over the old one. A symbolic link is followed, so the file it points at is the
// one replaced. On failure the old file is untouched, the temporary file is
// removed, and false is returned with the reason in *failure.
bool writeFileReplacing(const QString& path, const QByteArray& bytes, FileFailure* failure = nullptr);

// A text file an export window writes for the operator (the Output folder's
// reports): written whole through writeFileReplacing, or not at all. On failure
// *failure holds 61 for a full disk (the disk's state in plain words leading
// the description), else the numbers above, and the old file is kept.
bool writeExportReplacing(const QString& path, const QByteArray& bytes, FileFailure* failure);

// The temporary file writeFileReplacing uses for path.
QString replacementTempPath(const QString& path);

// Opens path for appending (creating it when missing), writes bytes and closes it
// again, so the line is on disk when the call returns.
bool appendToFile(const QString& path, const QByteArray& bytes, FileFailure* failure = nullptr);

} // namespace qv
