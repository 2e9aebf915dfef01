#pragma once

#include "callsign/LocatorStation.h"
#include "callsign/PathInfo.h"

#include <QString>

#include <utility>

namespace qv {

// The cosine calculators (spherical law of cosines, pi taken as 3.141592654).
// They serve the QSO save, the QSO intake from other programs, the pop-up
// menu's rotate and map look-ups, the beacon and spot windows and the map.
// Their long-path fields are filled only beyond 12000 km; identical positions
// give about 5 km.

// Path from the station to a locator (4 or 6 characters, trimmed, any case;
// a 4-character one stands for its MM subsquare). The home locator, when valid,
// is the start; otherwise the station's position (StationLatitude,
// StationLongitude) is. A refused or empty locator gives the empty record.
PathInfo QRAData(const QString& locator, const QString& homeLocator = QString());
PathInfo QRAData(const QString& locator, const QString& homeLocator,
                 const StationPosition& station);

// Path from StationLocator to a position (a Club Log position). An empty
// StationLocator becomes "JO00AA"; one that is not a locator gives way to the
// station's position. The text argument is accepted for the callers that pass
// one; it changes nothing.
PathInfo QRADataXML(double dxLatitude, double dxLongitude, const QString& unused = QString());
PathInfo QRADataXML(double dxLatitude, double dxLongitude, const QString& unused,
                    StationPosition& station);

// Shared pieces, also for the distance panel's labels-only variant (QRALatLong).

// Position (latitude, longitude in degrees) of a 6-character upper-case
// locator from its character codes: the subsquare centre.
std::pair<double, double> CosineLocatorPosition(const QString& locator6);

// Home position of the cosine calculators: the home locator text trimmed and
// upper-cased, when it is a locator (4 characters padded with "MM"); otherwise
// the station's position. Returns true when the locator was used.
bool CosineHomePosition(const QString& homeLocator, const StationPosition& station,
                        double& latitude, double& longitude);

// The cosine path from a home position to a DX position (all in degrees):
// Valid, HomeLatitude/Longitude, DXLatitude/Longitude, Km, Miles, Bearing,
// EsElevation and, beyond 12000 km, the long-path fields. rawElevation, when
// given, receives the elevation before rounding (negative: no Es hop).
// Raises QvError on a position that is not a number; the calculators above
// trap it.
PathInfo CosinePath(double homeLatitude, double homeLongitude, double dxLatitude,
                    double dxLongitude, double* rawElevation = nullptr);

} // namespace qv
