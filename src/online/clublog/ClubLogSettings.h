#pragma once

#include "settings/OnlineKeys.h"

namespace qv::onlinekeys {

// The Club Log site the log upload and the QSO status query go to
// ("/putlogs.php", "/logsearchjson.php" are joined to it).
inline constexpr OnlineKey ClubLogSite{"USER", "ClubLogURL", "https://clublog.org"};

} // namespace qv::onlinekeys
