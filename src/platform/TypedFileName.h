#pragma once

#include <QString>

namespace qv {

// A file name the operator typed, kept inside folder: the folder's path and
// the name, or an empty string when the name is empty or could leave the
// folder or name no ordinary file (a separator, "." or "..", a drive, a
// control character such as NUL, a device name such as CON or NUL, or more
// than 255 bytes). Letters of any alphabet, blanks and dots are the operator's own.
QString fileInFolder(const QString& folder, const QString& name);

} // namespace qv
