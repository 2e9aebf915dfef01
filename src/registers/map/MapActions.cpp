/*
 * Carries out the map requests of other windows: each resolves a place, sends the map its commands
 * and sets the MapWindow caption. mapPlaceOf picks the resolver in use and returns the entity's
 * position, distance and country, and recentQsoPlace adds a re-check at today's date for logged
 * QSOs. The look-up and saved-QSO actions prefer a valid locator over the entity's position, treat
 * latitude and longitude both 0 as no position, and format bearing and distance with qtfText.
 */
#include "registers/map/MapActions.h"

#include "awards/updates/SlotUpdates.h"
#include "callsign/ClubLogCountryFile.h"
#include "callsign/ClubLogResolver.h"
#include "callsign/Locator.h"
#include "callsign/LocatorStation.h"
#include "callsign/PathCalc.h"
#include "callsign/PathCosine.h"
#include "callsign/PrefixResolver.h"
#include "convert/IotaText.h"
#include "registers/map/MapWindow.h"
#include "settings/ErrorTrap.h"

namespace qv {

namespace {
const QChar kDegree(0x00B0);
}

// Up to 12000 km only the short path shows, for example bearing 45, 5000 km, 3107 miles gives "
// QTF: 45°  5000 km (3107) miles"; from 12001 km the miles close inside the bracket and the
// long-path bearing follows.
QString qtfText(int bearing, int km, int miles, int longPathBearing)
{
    if (km < 12001)
        return QStringLiteral("  QTF: ") + QString::number(bearing) + kDegree + QStringLiteral("  ") + QString::number(km)
            + QStringLiteral(" km (") + QString::number(miles) + QStringLiteral(") miles");
    return QStringLiteral("  QTF: ") + QString::number(bearing) + kDegree + QStringLiteral("  ") + QString::number(km)
        + QStringLiteral(" km (") + QString::number(miles) + QStringLiteral(" miles)  QTF L/P: ") + QString::number(longPathBearing)
        + kDegree;
}

namespace {

// The Club Log country file's answer for a callsign (or an entity number as
// text) at a moment, as a place; nothing when it names no entity.
std::optional<DxPlace> clubLogPlace(const QString& key, const QDateTime& at)
{
    bool byCode = false;
    int code = 0;
    // The moment is passed as text in yyyy-MM-dd HH:mm:ss form, so the entity found is the one
    // valid at that date.
    const CountryInfo info = Func_PrefixXML(key, at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), byCode, code);
    if (!info.Found)
        return std::nullopt;
    const StationPosition& s = stationPosition();
    // The distance is measured from the station's latitude and longitude to the entity's.
    const PathInfo p = GetPathFromLatLong(s.StationLatitude, s.StationLongitude, info.Latitude, info.Longitude);
    return DxPlace{info.Latitude, info.Longitude, double(p.Km), info.Country};
}

QDateTime midnightOf(const QDate& date)
{
    // An invalid date, such as one read from an empty field, falls back to today; the time is
    // always midnight.
    return QDateTime(date.isValid() ? date : QDate::currentDate(), QTime(0, 0));
}

} // namespace

std::optional<DxPlace> mapPlaceOf(const QString& callsign, const QDate& date, int code, const QString& remarks)
{
    const QDateTime at = midnightOf(date);
    // The resolver in use: the Club Log country file when it is switched on
    // and loaded, the prefix database otherwise.
    if (CountryFileInUse())
        return clubLogPlace(code > 0 ? QString::number(code) : callsign.toUpper(), at);
    // With a code, the prefix database is asked for that entity number and the callsign is
    // ignored; otherwise it is asked by upper-cased callsign with the remarks. Its position is a
    // locator converted by QRAData, and an unusable locator gives nothing.
    const CountryInfo info = code > 0 ? Func_Prefix(QString(), at, code, true, QString())
                                      : Func_Prefix(callsign.toUpper(), at, 0, false, remarks);
    if (!info.Found)
        return std::nullopt;
    const PathInfo p = QRAData(info.Position);
    if (!p.Valid)
        return std::nullopt;
    return DxPlace{p.DXLatitude, p.DXLongitude, double(p.Km), info.Country};
}

std::optional<DxPlace> recentQsoPlace(const RecentQso& qso, const QDate& qsoDate, const QDate& today)
{
    bool numeric = false;
    // Code counts only as a whole number from 1 to 999: "291" re-checks entity 291 today, "abc"
    // re-checks the callsign today, while "0" or "1234" are numbers outside the range and keep
    // only the answer at the QSO's date.
    const int code = qso.code.trimmed().toInt(&numeric);
    if (!CountryFileInUse())
        return mapPlaceOf(qso.callsign, qsoDate, numeric && code > 0 && code < 1000 ? code : 0, qso.remarks);
    // The callsign at the QSO's date; then the logged entity at today's date
    // instead, or, when the log holds no entity number, the callsign today.
    // An answer today that names no entity (a deleted one) keeps the QSO's.
    std::optional<DxPlace> place = clubLogPlace(qso.callsign.toUpper(), midnightOf(qsoDate));
    std::optional<DxPlace> now;
    if (numeric && code > 0 && code < 1000)
        now = clubLogPlace(QString::number(code), midnightOf(today));
    else if (!numeric)
        now = clubLogPlace(qso.callsign.toUpper(), midnightOf(today));
    return now ? now : place;
}

void mapSavedQso(MapWindow& map, const QString& callsign, const QString& remarks, const QDate& date, QString& dxLocator)
{
    // dxLocator is set before the trapped block runs, so the caller receives it even when drawing
    // fails.
    dxLocator = CheckValidLocator(remarks);
    ErrorTrap trap(QStringLiteral("frmMapDynamic_SavedQSO"));
    trap.run([&] {
        const std::optional<DxPlace> place = mapPlaceOf(callsign, date, 0, remarks);
        // A Remarks locator overrides the entity's position; with neither, latitude and longitude
        // stay 0 and the caption reports the position as undefined.
        double lat = place ? place->latitude : 0, lon = place ? place->longitude : 0;
        PathInfo path;
        if (!dxLocator.isEmpty()) {
            path = QRAData(dxLocator);
            lat = path.DXLatitude;
            lon = path.DXLongitude;
        }
        if (lat == 0 && lon == 0) {
            map.setWindowTitle(QStringLiteral("Quorvane Mapping: ") + callsign + QStringLiteral(" lat/long position undefined"));
            return;
        }
        const StationPosition& s = stationPosition();
        const GreatCircleOptions o = map.options();
        if (o.drawLine)
            map.CreateGCLines(s.StationLatitude, s.StationLongitude, lat, lon, QStringLiteral("blue"), callsign, dxLocator,
                              place ? place->country : QString(), o.callsignLabel);
        if (o.panToDx)
            map.calls({{QStringLiteral("movemap"), {lat, lon, o.zoomToDx}}});
        if (o.autoShow)
            map.show();
        // Bearing and distance are recomputed from the final position, so a locator yields its own
        // distance rather than the entity's.
        const PathInfo q = GetPathFromLatLong(s.StationLatitude, s.StationLongitude, lat, lon);
        map.setWindowTitle(QStringLiteral("Quorvane Mapping: ") + callsign + qtfText(q.Bearing, q.Km, q.Miles, q.LongPathBearing));
    });
    // An error inside the trapped block ends it early and is reported in the caption instead.
    if (trap.failed())
        map.setWindowTitle(QStringLiteral("An Error Occured Drawing Great Cirlcle Line. ") + trap.errorDescription());
}

void mapLookUpCall(MapWindow& map, const QString& tag)
{
    if (tag.isEmpty())
        return;
    map.setWindowTitle(QStringLiteral("Quorvane Mapping "));
    const QStringList fields = tag.split(QLatin1Char('|'));
    // The tag needs at least two fields: "G4ABC|IO91" charts IO91, while "G4ABC" alone leaves only
    // the reset caption.
    if (fields.size() < 2)
        return;
    QString call = fields.at(0).trimmed();
    const QString grid = fields.at(1).trimmed().isEmpty() ? QString() : CheckValidLocator(fields.at(1));
    bool numeric = false;
    // A numeric first field is an entity number: 1 to 999 resolves at today's date, any other
    // number gives no place.
    const int number = call.toInt(&numeric);
    std::optional<DxPlace> place;
    if (numeric)
        place = number > 0 && number < 1000 ? mapPlaceOf(QString(), QDate::currentDate(), number) : std::nullopt;
    else
        place = mapPlaceOf(call, QDate::currentDate());
    double lat = place ? place->latitude : 0, lon = place ? place->longitude : 0;
    if (!grid.isEmpty()) {
        const PathInfo p = QRAData(grid);
        lat = p.DXLatitude;
        lon = p.DXLongitude;
    }
    QString text;
    if (lat != 0 || lon != 0) {
        const StationPosition& s = stationPosition();
        const PathInfo p = GetPathFromLatLong(s.StationLatitude, s.StationLongitude, lat, lon);
        text = qtfText(p.Bearing, p.Km, p.Miles, p.LongPathBearing);
        const QString country = place ? place->country : QString();
        map.CreateGCLines(s.StationLatitude, s.StationLongitude, lat, lon, QStringLiteral("Red"), call, grid, country, true);
        const GreatCircleOptions o = map.options();
        if (o.panToDx)
            map.calls({{QStringLiteral("movemap"), {lat, lon, o.zoomToDx}}});
        // For an entity number the caption drops the number and reads "to" and the country.
        if (numeric) {
            call.clear();
            text = QStringLiteral("to ") + country;
        }
    } else {
        // With no position nothing is drawn, yet the map is still shown with the undefined
        // caption.
        text = QStringLiteral(" lat/long position undefined");
    }
    map.setWindowTitle(QStringLiteral("Quorvane Mapping: ") + call + text);
    map.show();
}

void mapLookUpIota(MapWindow& map, const QString& tag)
{
    map.setWindowTitle(QStringLiteral("Quorvane Mapping"));
    // FindIOTA pulls the reference out of the tag; when it finds none, only the reset caption
    // remains.
    const QString ref = FindIOTA(tag);
    if (ref.isEmpty())
        return;
    ErrorTrap trap(QStringLiteral("frmMapDynamic_IOTA"));
    IOTAInfo info;
    // IOTACheck runs in a trap; a failure puts its error number and description in the caption and
    // skips the island marker.
    const bool ok = trap.run([&] { info = IOTACheck(ref); });
    if (!ok) {
        map.setWindowTitle(QStringLiteral("Quorvane Mapping -IOTA: ") + ref + QStringLiteral(" Error occured ")
                           + QString::number(int(trap.errorNumber())) + QLatin1Char(' ') + trap.errorDescription());
        return;
    }
    // The marker's popup stacks island name, reference and prefix on three lines, at the island's
    // own map zoom.
    map.calls({{QStringLiteral("addIsland"),
                QJsonArray{info.latitude, info.longitude,
                           QString(info.island + QStringLiteral("<br>") + ref + QStringLiteral("<br>") + info.prefix),
                           info.mapZoom}}});
    if (map.options().autoShow)
        map.show();
    map.setWindowTitle(QStringLiteral("Quorvane Mapping:  ") + ref + QLatin1Char(' ') + info.island);
}

void mapLookUpGrid(MapWindow& map, const QString& tag)
{
    map.setWindowTitle(QStringLiteral("Quorvane Mapping"));
    const LocatorPair two = FindTwoLocators(tag);
    // When the tag yields two locators the second is used, else the first; an invalid one ends the
    // action after the caption reset.
    const QString loc = CheckValidLocator(two.Second.isEmpty() ? two.First : two.Second);
    if (loc.isEmpty())
        return;
    MapCalls c{{QStringLiteral("maidenheadToLatLon"), {loc, 7}}};
    // The red square highlight is added only when grid highlighting is switched on; the map is
    // always sent the locator itself.
    if (map.options().highlightGrids)
        c.append({QStringLiteral("HighlightSquare"), {loc, QStringLiteral("red"), 0.4, false}});
    map.calls(c);
    if (map.options().autoShow)
        map.show();
    map.setWindowTitle(QStringLiteral("Quorvane Mapping: ") + loc);
}

void mapPanTo(MapWindow& map, double latitude, double longitude, int zoom)
{
    map.calls({{QStringLiteral("movemap"), {latitude, longitude, zoom}}});
    if (map.options().autoShow)
        map.show();
}

} // namespace qv
