#pragma once

#include <QString>

namespace qv {

// A file name made from a title or callsign for a file in Output: "/", "\",
// the other characters a path cannot hold and control characters become "-"
// (so "G3ABC/P" gives "G3ABC-P" and no name leaves Output), leading dots are
// dropped; blanks and letters stay as they are. "EXPORT" when nothing is left.
QString outputNamePart(const QString& name);

} // namespace qv
