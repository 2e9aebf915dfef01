#pragma once

#include <QString>

namespace qv {

class ModeTable;

// The ADIF form of a log mode (GetADIFMode), or the log form of an incoming mode
// (GetImportMode, where AdifMode is the mode to store).
struct ADIFModeInfo {
    QString AdifMode;
    QString AdifSubMode;
    QString Designator; // the emission designator that was converted, else empty
    QString Note;       // "", "IARU", "Truncated", "<mode> truncated" or the LSB/USB note
    bool operator==(const ADIFModeInfo&) const = default;
};

// ADIF MODE and SUBMODE for a log mode. With truncateForLog the pair is shortened
// to fit the log's 10-character Mode field (the MixW intake stores AdifSubMode
// when it is not empty, else AdifMode).
ADIFModeInfo GetADIFMode(const QString& mode, bool truncateForLog = false);
ADIFModeInfo GetADIFMode(const QString& mode, bool truncateForLog, const ModeTable& table);

// The mode to store in the log for a mode read from an ADIF file. A mode found in
// neither the modes table nor the fixed tables gives an empty AdifMode.
ADIFModeInfo GetImportMode(const QString& mode, bool unused = false);
ADIFModeInfo GetImportMode(const QString& mode, bool unused, const ModeTable& table);

// "SSB"/"USB"/"LSB" -> "J3E", "CW" -> "A1A", "FM" -> "F3E", "AM" -> "A3E"; else unchanged.
QString ModeToEmission(const QString& mode);
// The mode printed on QSL cards and labels ("A1A" -> "CW", "PKT" -> "PACKET", ...).
QString EmissionToMode(const QString& mode);
// The mode group of award queries: "USB", "LSB", "A3E", "C3F" -> "SSB".
QString GetAwardMode(const QString& mode);
// The value stored in the Mode field of award tables: main modes unchanged,
// "USB"/"LSB"/"A3E"/"C3F" -> "SSB", every other mode followed by one blank.
QString GetAwardModeField(const QString& mode);

} // namespace qv
