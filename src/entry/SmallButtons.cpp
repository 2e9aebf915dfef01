/*
 * Builds the text of the path calculator's test and the map moves the Remarks of a QSO ask for.
 * mapDynamicMoves works only from the values it is given. MapDynamic collects those values from
 * lookupServices(), then applies each move in order, so the island move, which comes last, sets
 * the final view.
 */
#include "entry/SmallButtons.h"

#include "entry/EntryCore.h"
#include "entry/LookupServices.h"
#include "entry/QsoFields.h"

#include "callsign/Locator.h"
#include "callsign/PathCalc.h"
#include "convert/IotaText.h"

namespace qv {

namespace {
constexpr double kTestLatitude = 51.5074;
constexpr double kTestLongitude = -0.1278;
} // namespace

QString testPathText()
{
    // The fixed locator is the target, and the London position is the origin that bearing and
    // distance are measured from.
    const PathInfo p = GetPathFromLocator(QString::fromLatin1(kTestPathLocator), kTestLatitude, kTestLongitude);
    const QStringList lines = {
        QStringLiteral("km ") + QString::number(p.Km),
        QStringLiteral("miles ") + QString::number(p.Miles),
        QStringLiteral("deg ") + QString::number(p.Bearing),
        QStringLiteral("recip ") + QString::number(p.LongPathBearing),
        QStringLiteral("el ") + QString::number(p.EsElevation),
        QStringLiteral("to  ") + p.Locator,
        QStringLiteral("from  ") + PositionToLocator(kTestLatitude, kTestLongitude),
    };
    // Each value goes on its own line, joined with CR LF for the message box.
    return lines.join(QStringLiteral("\r\n"));
}

QList<MapMove> mapDynamicMoves(const QString& remarks, bool pageLoaded, std::optional<IslandPosition> island)
{
    QList<MapMove> moves;
    if (!pageLoaded)
        return moves;
    const QString locator = Findlocator(remarks);
    if (!locator.isEmpty()) {
        const auto [latitude, longitude] = LocatorToLatLong(locator);
        // The locator move is added first. When an island move follows, the map ends on the
        // island.
        moves.append({latitude, longitude, 7, false});
    }
    // A known island is used only while the Remarks still hold an IOTA reference.
    if (island && !FindIOTA(remarks).isEmpty())
        moves.append({island->latitude, island->longitude, 10, true});
    return moves;
}

void MapDynamic(EntryCore& core)
{
    LookupServices& s = lookupServices();
    // A missing mapPageLoaded service counts as not loaded, so nothing moves and no island is
    // looked up.
    const bool loaded = s.mapPageLoaded && s.mapPageLoaded();
    if (!loaded)
        return;
    const QString remarks = core.Data1().text(QsoField::Remarks);
    std::optional<IslandPosition> island;
    const QString reference = FindIOTA(remarks);
    // The island is looked up only when the Remarks name a reference and the service exists. Its
    // pair is turned into an IslandPosition.
    if (!reference.isEmpty() && s.islandPosition)
        if (const auto position = s.islandPosition(reference))
            island = IslandPosition{position->first, position->second};
    const QList<MapMove> moves = mapDynamicMoves(remarks, loaded, island);
    for (const MapMove& m : moves) {
        if (m.island) {
            // Only the island move is kept as the DX position. This happens even when no mapPan
            // service is set.
            core.MapDXLatitude = m.latitude;
            core.MapDXLongitude = m.longitude;
        }
        if (s.mapPan)
            s.mapPan(m.latitude, m.longitude, m.zoom);
    }
}

} // namespace qv
