#pragma once

#include <QString>

namespace qv {

// The line ends of the files, messages and reports this program writes: CR LF,
// whatever the platform's own.
inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kCr = QStringLiteral("\r");

} // namespace qv
