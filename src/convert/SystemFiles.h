#pragma once

#include <QString>

namespace qv {

// True when at least one ordinary file matches the path ("*" and "?" in the file
// name match; folders and hidden files do not count). A relative path, with "\"
// or "/" between its parts, is looked up in the program folder without regard
// to letter case; an absolute path is used as it stands; a Windows drive path
// ("E:\...") names nothing here. An empty path gives false.
bool FileExists(const QString& path);

// True when the root of a mounted medium holds at least one ordinary file. A
// Windows drive text ("E:" or "E:\") names no drive on this system and gives
// false; "E" alone is refused as before. A folder path ("/media/cdrom") is looked
// at directly, so the callbook window can be pointed at its disc's mount point.
bool DriveHasFiles(const QString& drive);

} // namespace qv
