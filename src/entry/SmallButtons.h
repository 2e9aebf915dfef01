#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace qv {

class EntryCore;

// The hidden "Test" button's check of the path calculator: the path from
// London (51.5074 N, 0.1278 W) to a fixed locator, one value a line ("km ",
// "miles ", "deg ", "recip ", "el ", "to  ", "from  ").
inline constexpr char kTestPathLocator[] = "FN31PR";   // Newington, Connecticut
QString testPathText();

// MapDynamic: the map moves the Remarks of a QSO ask for. A locator in the
// Remarks moves the map to it (zoom 7); then an IOTA reference whose island is
// known moves it to the island (zoom 10). Nothing moves before the map page
// has loaded.
struct MapMove {
    double latitude = 0;
    double longitude = 0;
    int zoom = 0;
    bool island = false;   // the move to an island: its position is kept
    bool operator==(const MapMove&) const = default;
};
struct IslandPosition {
    double latitude = 0;
    double longitude = 0;
};
QList<MapMove> mapDynamicMoves(const QString& remarks, bool pageLoaded, std::optional<IslandPosition> island);

// Runs MapDynamic over the program's map (lookupServices(): mapPageLoaded,
// islandPosition, mapPan); the island's position is kept as the map's DX
// position of the entry window.
void MapDynamic(EntryCore& core);

} // namespace qv
