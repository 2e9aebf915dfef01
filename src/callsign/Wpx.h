#pragma once

#include <QString>

namespace qv {

// The WPX prefix of a callsign (G4ZZ -> G4, RAEM -> RA0, W1ZZ/4 -> W4,
// KH6/W1ZZ -> KH6); empty for "CQ", texts beginning "TEST", texts with "?"
// and texts shorter than 3 characters. Letter case is kept as given.
QString WPX(const QString& callsign);

// The base callsign without a portable or foreign prefix: the longer part
// around the first "/" (the part before it on a tie), cut at a further "/".
// With wildCard set: "*" + base + "*" while similarCallsOn (SimilarCallsOn),
// else the callsign as passed.
QString GetBaseCall(const QString& callsign, bool wildCard, bool similarCallsOn);

} // namespace qv
