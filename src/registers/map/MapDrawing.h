#pragma once

#include <QDate>
#include <QJsonArray>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace qv {

// One call of a map page function: window[name](...args).
struct MapCall {
    QString name;
    QJsonArray args;
};
using MapCalls = QVector<MapCall>;

// A distance in km as a map zoom level: up to 1000 km 7, 2000 5, 5000 3,
// 10000 2, beyond 1; below 1 km 0.
int GetZoom(double distanceKm);

// The map window's options that the drawing reads.
struct GreatCircleOptions {
    bool panToDx = true;
    int zoomToDx = 5;
    bool drawLine = true;
    QString deleteLines = QStringLiteral("NEVER"); // "NEVER" or a number of lines
    bool callsignLabel = false;
    bool countryLabel = false;
    bool highlightGrids = false;
    bool autoShow = false;
};

// The drawing's state while the map window is loaded.
struct GreatCircleState {
    int LineCount = 0;
    bool RecentBatch = false;
    long MaxDistanceKm = 100;
};

// The label at a line's end: callsign and country joined by "<br>", as the
// two boxes choose; a callsign of digits only counts as none.
QString greatCircleLabel(const GreatCircleOptions& o, const QString& callsign, const QString& country);

// CreateGCLines: the calls that draw one great-circle line from home to the
// DX, keep the number of lines within the limit, fill the DX square and pan
// to the DX. show is set when the map window is to become visible.
MapCalls CreateGCLines(GreatCircleState& state, const GreatCircleOptions& o, double homeLatitude, double homeLongitude,
                       double dxLatitude, double dxLongitude, const QString& colour, const QString& callsign,
                       QString locator, const QString& country, bool* show = nullptr);

// One QSO of the log as GetLastFew reads it (newest first).
struct RecentQso {
    QString callsign;
    QString date;     // as stored: "YYYY-MM-DD" (with a time or not), or empty
    QString remarks;
    QString code;
};
// Where a QSO's station is: its entity's position and distance from home, and
// its country; nothing when the callsign resolves to no entity.
struct DxPlace {
    double latitude = 0;
    double longitude = 0;
    double km = 0;
    QString country;
};

struct LastFewRequest {
    int count = 0;
    bool today = false;  // "Today" rather than "Last"
    bool lines = true;   // "GC Lines" rather than "Grids"
    QDate computerDate;
    double stationLatitude = 0;
    double stationLongitude = 0;
};
struct LastFewResult {
    MapCalls calls;
    int counted = 0;
    QString caption;     // the map window's caption after the batch
    bool ran = false;    // false: a count of 0 or less did nothing
};

// GetLastFew over QSOs read newest first (next() gives the next older QSO, or
// nothing after the oldest): at most 20 drawn as lines or squares, the zoom
// that fits the longest path, and the caption. A QSO without a date ends the
// batch with the error in the caption; what was drawn stays.
LastFewResult GetLastFew(const LastFewRequest& request, GreatCircleState& state, const GreatCircleOptions& options,
                         const std::function<std::optional<RecentQso>()>& next,
                         const std::function<std::optional<DxPlace>(const RecentQso& qso, const QDate& date)>& place);

// The SQL that reads a log table newest first for GetLastFew (the table name
// checked by the caller); with today, the date is bound.
QString lastFewSql(const QString& quotedTable, bool today);

} // namespace qv
