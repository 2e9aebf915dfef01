#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Reads a text file of the system code page (Windows-1252) as lines, without
// their CR/LF ends. Returns false when the file cannot be read.
bool ReadCp1252Lines(const QString& path, QStringList* lines);

class ErrorTrap;

// ReadCp1252Lines for a loader of a shipped table: a file that cannot be read
// fails the loader's trap with "Path/File access error" (75).
bool ReadTableLines(const QString& path, ErrorTrap& trap, QStringList* lines);

// Whether a shipped data file is there; when it is not, the operator is warned
// with these lines in one message box.
bool DataFilePresent(const QString& path, const QStringList& warning);

} // namespace qv
