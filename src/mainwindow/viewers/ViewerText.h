#pragma once

#include <QString>

namespace qv {

// The text viewer shows at most this much of a file, then a notice.
inline constexpr int ViewerTextLimit = 15000;
inline constexpr const char* ViewerTooLargeText = " File too large, you can not view entire file";

// The text the viewer shows for a file (Windows-1252 on disk): each line
// followed by a line end; once more than ViewerTextLimit characters are read,
// a line end and the too-large notice, and nothing further. Empty when the
// file cannot be opened (*opened then false).
QString viewerText(const QString& path, bool* opened = nullptr);

} // namespace qv
