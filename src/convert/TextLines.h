#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qv {

// What a line reader does with the line in hand: true reads on, false stops.
using LineTaker = std::function<bool(const QString& line)>;

// Reads a text file of the system code page (Windows-1252) line by line,
// handing each line without its CR/LF end to take until take answers false or
// the file ends. Only the line in hand is held, so a file far larger than it
// should be costs no more memory than one line; a line longer than
// kMaxTextLineBytes is cut there (the rest of it is skipped, it makes no new
// line). Returns false when the file cannot be opened or read.
constexpr qint64 kMaxTextLineBytes = 64 * 1024;
bool ForEachCp1252Line(const QString& path, const LineTaker& take);

// Reads a whole text file of the system code page as lines (small files only).
bool ReadCp1252Lines(const QString& path, QStringList* lines);

class ErrorTrap;

// ForEachCp1252Line for a loader of a shipped table: a file that cannot be
// read fails the loader's trap with "Path/File access error" (75).
bool ForEachTableLine(const QString& path, ErrorTrap& trap, const LineTaker& take);

// What a fixed-size table's loader makes of one line of its file.
enum class TableLine { Taken, Full };
using TableLineTaker = std::function<TableLine(const QString& line)>;

// Fills a fixed-size table from its shipped file. The table is emptied (reset)
// only once the file is open, so a file that cannot be read leaves the table
// as it was, and a reload keeps no row the new file no longer has. A line the
// table has no room for (take answers Full) ends the read and fails the trap
// with "Subscript out of range" (9); the rows read before it stay.
bool LoadTableLines(const QString& path, ErrorTrap& trap, const std::function<void()>& reset,
                    const TableLineTaker& take);

// Whether a shipped data file is there; when it is not, the operator is warned
// with these lines in one message box.
bool DataFilePresent(const QString& path, const QStringList& warning);

} // namespace qv
