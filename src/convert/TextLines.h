#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Reads a text file of the system code page (Windows-1252) as lines, without
// their CR/LF ends. Returns false when the file cannot be read.
bool ReadCp1252Lines(const QString& path, QStringList* lines);

} // namespace qv
