#pragma once

#include <QString>

#include <optional>

namespace qv {

// SearchLoTWList: the callsign's line in the LoTW user list (LoTWUserListPath;
// lines of blank-separated fields, the first the callsign followed by ":", or
// the callsign alone). The last upload (second and third fields joined by a
// blank) when found; nothing when not found or the list is missing.
std::optional<QString> SearchLoTWList(const QString& callsign);

} // namespace qv
