#pragma once

#include "registers/map/MapDrawing.h"

namespace qv {

class MapWindow;

// What the other windows ask of the dynamic map, each only while its page is
// loaded. Every one reports in the map window's caption.

// Where a callsign's station is at a date: its entity's position from the
// prefix database (or, with byCode, the entity of that number) and the path
// from the station; nothing when the callsign resolves to no entity.
std::optional<DxPlace> mapPlaceOf(const QString& callsign, const QDate& date, int code = 0,
                                  const QString& remarks = QString());

// A QSO just saved: the great-circle line in blue to its Remarks locator, or
// to its entity; dxLocator receives the Remarks locator.
void mapSavedQso(MapWindow& map, const QString& callsign, const QString& remarks, const QDate& date, QString& dxLocator);

// The pop-up menu's "Look Up on Map" (tag: call or entity number | locator | ...).
void mapLookUpCall(MapWindow& map, const QString& tag);
// "Look Up IOTA on Map": the island of the IOTA reference in the tag.
void mapLookUpIota(MapWindow& map, const QString& tag);
// "Look Up Grid on Map": the locator in the tag.
void mapLookUpGrid(MapWindow& map, const QString& tag);
// Pans the map to a position at a zoom (shown when "Auto Show Map" is ticked).
void mapPanTo(MapWindow& map, double latitude, double longitude, int zoom);

// "  QTF: 123°  456 km (283) miles", with the long path beyond 12000 km.
QString qtfText(int bearing, int km, int miles, int longPathBearing);

} // namespace qv
