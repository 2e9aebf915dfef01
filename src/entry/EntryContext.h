#pragma once

#include <QString>

#include <array>
#include <functional>

namespace qv {

// Program-wide values of the open log that the entry window writes and other
// windows read. The station's locator and position live in the callsign
// library's stationPosition(); the user configuration in userConfig().
struct LogContext {
    QString LogFolderName;          // LogDatabaseName less ".LOG": the award folder
    QString LogTableName;           // the loaded log, empty while none is loaded
    QString StationLocationName;
    QString StationCallsign;
    QString StationLocationIOTA;
    QString TqslLocationName;
    QString QslDeskApiKey;
    QString LoTWUserListPath;
    QString OwnContinent;
    QString OwnEntityCode;
    QString LocalComputerName;
    QString HelpPage;
    bool LogFormLoaded = false;
    // The log-entry window (or the keyer window) was activated last; the entry
    // window's function keys act only while it is set.
    bool LogFormActive = false;
    bool LoTWUpdateRunning = false;
    bool ImportRunning = false;
    bool BandDisplayAutoAllowed = true;
    std::array<bool, 16> GridColumnVisible{};
    std::array<int, 16> GridColumnWidth{};
    // The source the menu chose for the export window it opened: "Log" or "Search".
    QString ADIFExportSource = QStringLiteral("Log");
    QString CustomExportSource = QStringLiteral("Log");
    int CabrilloFromSearch = 0; // 1: the search page's result
    bool HTMLExportMode = false; // the text export window writes the web page
};

LogContext& logContext();
void resetLogContext();

// The operator's own continent and entity code (LogContext's OwnContinent and
// OwnEntityCode) are worked out from the country data, which is read beside the
// start: the entry window leaves the work pending until the table is in place,
// and a reader before that settles them first (waiting for the table).
void setOwnStationPending(std::function<void()> work);
void settleOwnStation();
QString ownContinent();

} // namespace qv
