/*
 * Builds the map command lists for great-circle lines and for the recent-QSO batch, keeping a
 * running line count and farthest distance in a GreatCircleState the caller owns. CreateGCLines
 * turns one path into pan, draw-line and grid-highlight commands under the user's options.
 * GetLastFew pulls QSOs through a caller-supplied reader and place resolver, draws at most 20 of
 * them, and ends with a zoom chosen by GetZoom from the farthest distance.
 */
#include "registers/map/MapDrawing.h"

#include "callsign/Locator.h"
#include "callsign/PathCosine.h"

namespace qv {

int GetZoom(double distanceKm)
{
    // For example 800 km gives zoom 7, 1500 km zoom 5 and 12000 km zoom 1; under 1 km gives 0.
    if (distanceKm < 1)
        return 0;
    if (distanceKm <= 1000)
        return 7;
    if (distanceKm <= 2000)
        return 5;
    if (distanceKm <= 5000)
        return 3;
    if (distanceKm <= 10000)
        return 2;
    return 1;
}

namespace {
bool isNumber(const QString& text, double* value = nullptr)
{
    bool ok = false;
    // Text counts as a number only when it is non-blank and parses as a double; value receives the
    // parse result either way.
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok && !text.trimmed().isEmpty();
}
} // namespace

QString greatCircleLabel(const GreatCircleOptions& o, const QString& callsign, const QString& country)
{
    // A numeric callsign, an entity number, never becomes a label; with both labels on they join
    // with <br> when both exist, else whichever is present.
    const QString call = isNumber(callsign) ? QString() : callsign;
    if (o.callsignLabel && o.countryLabel) {
        if (!call.isEmpty() && !country.isEmpty())
            return call + QStringLiteral("<br>") + country;
        return call.isEmpty() ? country : call;
    }
    if (o.callsignLabel)
        return call;
    if (o.countryLabel)
        return country;
    return QString();
}

MapCalls CreateGCLines(GreatCircleState& state, const GreatCircleOptions& o, double homeLatitude, double homeLongitude,
                       double dxLatitude, double dxLongitude, const QString& colour, const QString& callsign,
                       QString locator, const QString& country, bool* show)
{
    MapCalls calls;
    // Only the four-character square is highlighted, for example "IO91wm" becomes "IO91".
    locator = locator.left(4);
    // Lines drawn in a recent batch do not pan one by one; the batch ends with a single zoom
    // instead.
    if (o.panToDx && !state.RecentBatch)
        calls.append({QStringLiteral("movemap"), {dxLatitude, dxLongitude, o.zoomToDx}});
    if (o.drawLine) {
        // The line limit: with N the map holds at most N lines.
        double limit = 0;
        // deleteLines holds the limit as text: with "5" the sixth line first clears the map and
        // restarts the count at 1. Text that is no number resets the count before every line, so
        // no clear is ever sent.
        if (isNumber(o.deleteLines, &limit)) {
            if (state.LineCount >= limit) {
                calls.append({QStringLiteral("ClearLines"), {}});
                state.LineCount = 0;
            }
        } else {
            state.LineCount = 0;
        }
        const QString label = greatCircleLabel(o, callsign, country);
        calls.append({QStringLiteral("drawline"),
                      {homeLatitude, homeLongitude, dxLatitude, dxLongitude, colour, label, !label.isEmpty()}});
        ++state.LineCount;
    }
    if (o.highlightGrids && !locator.isEmpty())
        calls.append({QStringLiteral("HighlightSquare"), {locator, QStringLiteral("red"), 0.4, false}});
    if (show)
        *show = o.autoShow;
    return calls;
}

QString lastFewSql(const QString& quotedTable, bool today)
{
    // Newest first, so a batch reads only the QSOs it draws.
    return QStringLiteral("SELECT Callsign, Date, Remarks, Code FROM ") + quotedTable
        + (today ? QStringLiteral(" WHERE date(Date) = ?") : QString())
        + QStringLiteral(" ORDER BY Date DESC, STime DESC, QSONo DESC");
}

LastFewResult GetLastFew(const LastFewRequest& request, GreatCircleState& state, const GreatCircleOptions& options,
                         const std::function<std::optional<RecentQso>()>& next,
                         const std::function<std::optional<DxPlace>(const RecentQso& qso, const QDate& date)>& place)
{
    LastFewResult r;
    if (request.count <= 0)
        return r;
    r.ran = true;
    // Each run resets the farthest distance to 100 km, so the final zoom is at most 7 even when
    // every QSO is close.
    state.MaxDistanceKm = 100;
    r.calls.append({QStringLiteral("ClearBaseMarker"), {}});
    r.calls.append({QStringLiteral("AddBaseMarker"), {request.stationLatitude, request.stationLongitude, QStringLiteral("red"), 3}});
    std::optional<RecentQso> qso = next();
    if (!qso) {
        r.caption = QStringLiteral("Quorvane Mapping but No QSOs");
        return r;
    }
    state.RecentBatch = true;
    // At most 20 QSOs are counted however many are asked for; in line mode every QSO counts, in
    // highlight mode only those with a Remarks locator.
    const int most = std::min(request.count, 20);
    for (; qso && r.counted < most; qso = next()) {
        const QString locator = CheckValidLocator(qso->remarks);
        if (request.lines) {
            const QDate date = QDate::fromString(qso->date.left(10), QStringLiteral("yyyy-MM-dd"));
            if (!date.isValid()) {
                // As the log's engine answers a QSO whose date is empty.
                state.RecentBatch = false;
                r.caption = QStringLiteral("Quorvane Mapping: ") + qso->callsign + QStringLiteral(" Error occured 94 Invalid use of Null");
                return r;
            }
            const std::optional<DxPlace> p = place(*qso, date);
            double lat = p ? p->latitude : 0, lon = p ? p->longitude : 0;
            const double km = p ? p->km : 0;
            if (!locator.isEmpty()) {
                const PathInfo path = QRAData(locator);
                lat = path.DXLatitude;
                lon = path.DXLongitude;
            }
            // The zoom follows the entity's distance, even when a locator moved the line's end
            // point.
            if (km > state.MaxDistanceKm)
                state.MaxDistanceKm = long(km);
            // QSOs of the computer's date are blue, and so is every QSO when only today's are
            // read; older ones are red.
            const QString colour = request.today || date == request.computerDate ? QStringLiteral("Blue") : QStringLiteral("Red");
            // A QSO placed nowhere (no locator, no entity) counts but draws no
            // line to 0/0, as a saved QSO draws none.
            if (lat != 0 || lon != 0)
                r.calls += CreateGCLines(state, options, request.stationLatitude, request.stationLongitude, lat, lon, colour,
                                         qso->callsign, locator, p ? p->country : QString());
            ++r.counted;
        } else if (!locator.isEmpty()) {
            r.calls.append({QStringLiteral("HighlightSquare"), {locator, QStringLiteral("red"), 0.4, false}});
            ++r.counted;
        }
    }
    r.calls.append({QStringLiteral("setzoomlevel"), {GetZoom(double(state.MaxDistanceKm))}});
    r.caption = QStringLiteral("Quorvane Mapping Last ") + QString::number(r.counted) + QStringLiteral(" QSOs");
    // RecentBatch is cleared on both exits that follow setting it, so later single lines pan
    // again.
    state.RecentBatch = false;
    return r;
}

} // namespace qv
