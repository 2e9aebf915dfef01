#pragma once

#include "registers/map/MapDrawing.h"

namespace qv {

class MapWindow;

// What the other windows ask of the dynamic map, each only while its page is
// loaded. Every one reports in the map window's caption.

// Where a callsign's station is at a date: its entity's position (or, with a
// code above 0, the entity of that number) and the path from the station;
// nothing when the callsign resolves to no entity. The resolver is the one in
// use: the Club Log country file when it is switched on and loaded (its
// entity's latitude and longitude), else the prefix database (its entity's
// position locator).
std::optional<DxPlace> mapPlaceOf(const QString& callsign, const QDate& date, int code = 0,
                                  const QString& remarks = QString());
// Where a logged QSO's station is, as the recent-QSO drawing finds it. With
// the Club Log country file in use: the callsign at the QSO's date, replaced
// by the logged entity (Code 1 to 999) at today's date, or by the callsign at
// today's date when Code is no number (an answer today that names no entity,
// such as a deleted one, keeps the QSO's). Otherwise the prefix database at
// the QSO's date.
std::optional<DxPlace> recentQsoPlace(const RecentQso& qso, const QDate& qsoDate, const QDate& today);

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
