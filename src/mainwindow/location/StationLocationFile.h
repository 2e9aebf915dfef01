#pragma once

#include "entry/EntryCore.h"

#include <QString>

#include <array>

namespace qv {

// The station-location file of one log table: one line, "|" then twenty values
// each followed by "^" (older files: the values separated by "|"). Index = box
// of the station-location window: 0 callsign, 1 name, 2..10 address and entity
// for the operator's reference, 11 locator, 12 IOTA, 13 the TQSL location name,
// 14..18 kept as read, 19 the QSL Desk key (kept in the secret store).
struct StationLocationValues {
    static constexpr int Count = 20;
    std::array<QString, Count> values;
    bool olderLayout = false;
};

namespace slf {
inline constexpr int Callsign = 0;
inline constexpr int Name = 1;
inline constexpr int Country = 7;
inline constexpr int EntityNumber = 8;
inline constexpr int CQZone = 9;
inline constexpr int ITUZone = 10;
inline constexpr int Locator = 11;
inline constexpr int Iota = 12;
inline constexpr int LoTWName = 13;
inline constexpr int QslDeskKey = 19;
} // namespace slf

// The file's name in Logs: the log database's name without ".LOG" (any case),
// "_", the log table's name, ".slf"; reduced to safe characters. Empty when
// either name is empty.
QString stationLocationFileName(const QString& logDatabaseName, const QString& logTable);
// Its path in the program folder's Logs, found without regard to case.
QString stationLocationPath(const QString& logDatabaseName, const QString& logTable);

// Reads the text of a file. False, with the reason, for an empty file or one
// with more than twenty values; *out then holds the values read so far. An
// invalid locator is dropped.
bool parseStationLocation(const QString& text, StationLocationValues* out, QString* why);
bool readStationLocation(const QString& path, StationLocationValues* out, QString* why);
// The line the file holds (boxes 0 and 13 trimmed, the QSL Desk key left out).
QString stationLocationLine(const StationLocationValues& v);
// Why the values cannot be written (a "|" or "^" in a value breaks the file);
// empty when they can.
QString stationLocationFault(const StationLocationValues& v);
// Writes the file whole (a crash leaves the old one); the QSL Desk key goes to
// the secret store. False with the reason.
bool writeStationLocation(const QString& path, const StationLocationValues& v, QString* why);

// The secret-store entry of a station location's QSL Desk key.
QString stationQslDeskSecret(const QString& fileName);

// CheckSL: the station location of a log table of the open log database, for
// the log-entry window's LOAD; empty fields when the log has none.
StationLocationFields CheckSL(const QString& database, const QString& logTable);

} // namespace qv
