#pragma once

#include "entry/search/LogQuery.h"

#include <QString>

namespace qv {

// The searches of the open log that the shared pop-up menu's log items run for
// their Tag. Empty (nothing to run) while no log is loaded, for an empty Tag,
// and for an entity Tag that is not a number (the WAE window's prefixes).
// Patterns keep the log's wildcards ("*", "?", "#") through jet_like, bound.
//
// item is the menu item's name (mnuPopLookupLog, mnuPopLookupIOTALog,
// mnuPopLookUpGridLog, mnuPopLookupGridFieldLog, mnuPopLookupLogDXCC, the six
// confirmation items, mnuPopLookupLogDXCCBand). The band item reads the entity
// number from mnuPopLookupLogDXCC's Tag, passed as entityTag.
LogQuery popLogQuery(const QString& item, const QString& tag, const QString& entityTag = QString());

// True for the items popLogQuery serves.
bool isPopLogItem(const QString& item);

// The entity number in a Tag, or nothing when the Tag is not a number.
std::optional<int> entityNumber(const QString& tag);

} // namespace qv
