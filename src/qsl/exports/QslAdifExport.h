#pragma once

#include "qsl/labels/LabelQueue.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace qv {

// What the export's header names.
struct QslExportHeader {
    QString stationCallsign;   // StationCallsign, else the operator's
    QString shortVersion;      // "7.3"
    QString fullVersion;       // "7.3.57"
    QString logPath;
    QString logTable;
    QDate today;
};

struct QslExportOutcome {
    bool written = false;        // the file is complete on disk
    QString file;                // Output/<call>_QSL_ADIF.ADI
    QString errorFile;           // Output/QSL_ADIF_ErrorLog.txt
    int records = 0;             // records exported
    int errors = 0;              // records set aside in the error file
    QString error;               // why nothing was written
    std::vector<qint64> exported;   // rowids of the records exported
};

// The file name of the export for a station callsign: its "/" written as "-",
// anything but letters, digits, "-" and "_" as "_".
QString qslAdifFileName(const QString& stationCallsign);

// Writes the queue as ADIF for an outside printing program (replacing the file
// as a whole, never half) and appends records with errors to the error file,
// which is deleted first. between runs between records.
QslExportOutcome writeQslAdif(const LabelQueue& queue, const QslExportHeader& header,
                              const std::function<void()>& between = {});

} // namespace qv
