#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <optional>

namespace qv {

// The time-zone bias: the minutes to add to local time to get UTC (UTC = local
// time + bias), so a zone east of Greenwich has a negative bias. It is the
// zone's whole offset at that moment, daylight-saving shift included, whatever
// size that shift has in the zone (30 minutes on Lord Howe Island, none at all
// in most of the world). An invalid zone has no bias.
std::optional<int> utcBiasMinutes(const QTimeZone& zone, const QDateTime& atUtc);

// The bias of the system's zone now (read through the program's clock). When the
// system names no usable zone, the local time's own offset; never a marker value.
int systemUtcBiasMinutes();

} // namespace qv
