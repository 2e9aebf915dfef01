#pragma once

#include "entry/search/LogQuery.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

// The log searches of the entry window's search panels. Each is empty while no
// log is loaded or when there is nothing to search for. The texts typed are
// patterns of the log's LIKE ("*", "?", "#", "[...]"), bound, never SQL.

// SEARCH: the callsign (a pattern) in callsign order.
LogQuery callsignSearchQuery(const QString& callsign);
// Typing in the callsign box: the callsigns that begin with the text.
LogQuery callsignTypingQuery(const QString& text);
// PARTIAL: the callsign anywhere inside logged callsigns, latest start time first.
LogQuery partialSearchQuery(const QString& callsign);
// SEARCH DATE(S): one date, or both ends of a range (dates already read).
LogQuery dateSearchQuery(const QDate& from, const std::optional<QDate>& to, const QString& title);
// Grid-locator SEARCH: remarks that begin with the locator, by band.
LogQuery locatorSearchQuery(const QString& locator);
// IOTA SEARCH: remarks holding "IOTA " and the reference as typed or in the
// two-hyphen-three layout.
LogQuery iotaSearchQuery(const QString& reference);

// A reference laid out as two characters, a hyphen and three characters, filled
// from the right ("EU005" -> "EU-005"; "EU05" -> " E-U05"; "EUR005" -> "EUR-005").
QString iotaHyphenForm(const QString& reference);

// A date typed into a date box: first as the log page shows dates (shownFormat,
// the operator's log date format; empty: the system's short date, e.g.
// "17 Dec 2026"), then ISO (YYYY-MM-DD), US order (M/D/YYYY) or a day with a
// month's name; nothing for a text that is no date ("31/02/2024").
std::optional<QDate> readTypedDate(const QString& text, const QString& shownFormat = QString());

} // namespace qv
