#pragma once

#include <QString>
#include <QUrl>

#include <array>

namespace qv {

// Club Log's log search: on which bands and in which mode groups (CW, PHONE,
// DATA) a callsign stands in another station's log.

// The band columns of the grid, in metres, as the reply names them.
inline constexpr std::array<const char*, 11> kClubLogBands = {"2", "6", "10", "12", "15", "17", "20", "30", "40", "80", "160"};
// The mode rows; the reply names each by its first letter.
inline constexpr std::array<const char*, 3> kClubLogModes = {"CW", "PHONE", "DATA"};

// The query: site + "/logsearchjson.php" with call (looked for), log (whose
// log) and api, each value percent-encoded.
QUrl clubLogStatusUrl(const QUrl& site, const QString& myCall, const QString& dxCall, const QString& apiKey);

// What the window shows of a reply.
struct ClubLogStatusView {
    QString caption;
    std::array<std::array<QString, 11>, 3> cells{}; // [mode row][band column]
    bool askEnabled = false;                        // "ASK CLUBLOG" stays usable

    // A cell whose number is above 0 is coloured.
    static bool marked(const QString& cell);
};

// Reads a reply of the log search for the DX callsign.
ClubLogStatusView clubLogStatusView(const QString& reply, const QString& dxCall);

} // namespace qv
