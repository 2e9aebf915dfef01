#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qv {

class Database;
struct MarkedField;

// The QSO range of an export: QSONo from low to high (both included; no high:
// to the end of the log). Calls "CQ", calls holding "TEST" or "?" never go;
// QSOs with an empty report go only when asked.
struct LoTWRange {
    qint64 low = 1;
    std::optional<qint64> high;
    bool includeEmptyReports = false;
};

// What a selection holds: its size and its first and last QSO.
struct LoTWSelection {
    int count = 0;
    qint64 firstNo = 0;
    qint64 lastNo = 0;
    QString firstText;     // "(" QSONo ")  " Callsign "  " Date "  " STime
    QString lastText;
    QString error;         // the selection could not be made
};
LoTWSelection selectLoTWRange(Database& db, const QString& logTable, const LoTWRange& range);

// The export file of a station callsign and day:
// Output/LoTW_<call>_YYYYMMDD.adi (LoTW_YYYYMMDD.adi without a call); the
// call reduced to letters, digits, "-" and "_" ("/" as "-").
QString decideFileName(const QString& stationCallsign, const QDate& today);

// The fields of a LoTW record: CALL, QSO_DATE, TIME_ON, FREQ (when asked),
// BAND, MODE, SUBMODE, RST_SENT, PROP_MODE and SAT_NAME for satellite QSOs.
const std::vector<MarkedField>& lotwFieldTable(bool includeExactFrequency);

struct LoTWExportHeader {
    QString stationCallsign;
    QString operatorCallsign;
    QString tqslLocation;
    QString logPath;
    QString logTable;
    QDateTime now;
};

struct LoTWExportOutcome {
    bool written = false;      // the export file is whole on disk
    int selected = 0;
    int records = 0;           // QSOs written
    int errors = 0;            // QSOs set aside in the error log
    qint64 lastQsoNo = -1;     // QSONo of the last QSO handled (written or set aside)
    QString error;             // why the file was not written
    QString errorFile;         // Output/LoTW_ADIF_ErrorLog.txt
};

// Writes the range into file (whole or not at all; an old file of the day is
// replaced only by a complete one). QSOs with a field in error go to the error
// log instead, which is emptied first. progress(handled) runs between QSOs;
// returning false stops the export (nothing written).
LoTWExportOutcome writefile2(Database& db, const QString& logTable, const LoTWRange& range,
                             const LoTWExportHeader& header, bool includeExactFrequency, const QString& file,
                             const std::function<bool(int handled)>& progress = {});

} // namespace qv
