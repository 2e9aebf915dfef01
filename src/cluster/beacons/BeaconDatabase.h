#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include <memory>

namespace qv {

class Database;

// Data/BEACON.MDB: tables FREQ (the beacons, refreshed from a shipped file at
// start-up) and HEARD (the operator's own marks, never touched by a refresh).
QString beaconDatabasePath();
// TPL/BeaconData.tpl: the administrator's master file the shipped data come from.
QString beaconTemplatePath();

// The start-up refresh: makes BEACON.MDB from TPL/Beacon.TPL when it is missing
// (or of the old layout without HEARD); otherwise replaces FREQ from a shipped
// Data/BeaconData.tpl in one transaction and deletes that file after the
// commit. HEARD is kept. True when a shipped file was taken in. A failure is
// told to the operator and keeps the old beacons (and the shipped file, for the
// next start).
bool beaconupdater();

// The information text of a beacon for a callsign (any "/B" removed) between
// two frequencies in MHz: the highest-frequency match, or "Beacon <call> Not
// Found", or an "Error" text. Never fails to its caller.
QString GetBeaconInfo(const QString& callsign, double lowMHz, double highMHz);

// What the beacon grid lists: service and continent patterns, the two status
// filters and the sort (a field of the grid's columns; "Callsign" breaks ties).
struct BeaconFilter {
    QString service = QStringLiteral("BCN6");
    QString continent = QStringLiteral("ALL");
    bool activeOnly = true;
    bool heardOnly = false;
    QString sortField = QStringLiteral("Freq");
    bool descending = false;
};

// The grid's columns in query order.
inline constexpr int kBeaconColumnCount = 18;
const char* beaconColumnName(int column);

// The grid's query with its bound values (the two patterns).
QString beaconQuery(const BeaconFilter& filter, QVariantList* binds);

// The operator's marks: one HEARD row per beacon.
void markBeaconHeard(Database& db, qint64 beaconId, const QDateTime& when);
void removeBeaconHeard(Database& db, qint64 beaconId);
// Administrator's edits of a FREQ row.
void setBeaconDate(Database& db, qint64 beaconId, const QString& field, const QDate& day);
void setBeaconQrv(Database& db, qint64 beaconId, bool qrv);

// The clipboard line of a beacon row (clipBCNgrid): frequency, callsign, the
// time "HH:MMz", then locator and path, or the start of the info text.
QString beaconClipLine(const QString& freqCell, const QString& callsign, const QString& utcTime,
                       const QString& locator, const QString& info);

// "14.100 00": the grid's frequency text; "14.1000": the information text's.
QString beaconGridFreq(double mhz);
QString beaconInfoFreq(double mhz);

} // namespace qv
