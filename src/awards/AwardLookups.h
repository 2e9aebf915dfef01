#pragma once

#include <QString>

namespace qv {

// IOTACheckAll: the bands and modes an IOTA reference was worked on (with "C"
// for a card and "V" for an electronic confirmation), or that it has not been
// worked, in a message titled "IOTA DATABASE". A reference the list does not
// know shows nothing.
void IOTACheckAll(const QString& reference);
// The text IOTACheckAll shows; empty when nothing is to be shown.
QString iotaCheckAllText(const QString& reference);

// LocatorCheckAll: the bands a square was worked on (quiet: empty text).
QString LocatorCheckAll(const QString& locator, bool quiet);

// FindMultiLocator: distance and bearing of the locators in a text, from the
// station (one locator, with its worked status) or between the two.
void FindMultiLocator(const QString& text);
// The text FindMultiLocator shows; empty when the text holds no locator.
QString findMultiLocatorText(const QString& text);

} // namespace qv
