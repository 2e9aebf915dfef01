#pragma once

#include <QDate>
#include <QVariant>

#include <optional>

namespace qv {

// The day of a log's Date value: the stored form "yyyy-MM-dd" read directly
// (a whole log is read this way in a LoTW export or update), anything else as
// Jet reads dates. Nothing when the value is no date.
std::optional<QDate> storedDay(const QVariant& value);

} // namespace qv
