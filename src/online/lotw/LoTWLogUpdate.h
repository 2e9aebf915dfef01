#pragma once

#include "online/lotw/LoTWReport.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

namespace qv {

class Database;

// How a log update from a report runs.
struct LoTWUpdateOptions {
    bool importIOTA = false;      // "Check IOTA from report"
    bool importGrid = false;      // "Add Grid"
    bool importUSCH = false;      // "Add US County"
    bool autoUpdate = false;      // "Auto": no questions but the entity one
    bool forceUpdate = false;     // "Force DXCC database update"
    bool automated = false;       // the automated cycle: no opening question
    QDate today;                  // the date written with a V mark
    QString oldLastQsl;           // kept when the report is not complete
    // Whether the WAZ register may be updated for a confirmation: of a QSO
    // with no card mark yet (the main window's WAZ automatic check), or of one
    // that had marks (the entry window's WAZ box).
    std::function<bool(bool qslInWasEmpty)> wazAllowed;
    // Lets window events run between records.
    std::function<void(int checked, int total)> between;
};

// What a run did.
struct LoTWUpdateOutcome {
    bool ran = false;             // records were walked
    bool cancelled = false;
    int total = 0;                // records with QSL_RCVD "Y"
    int checked = 0;
    int updated = 0;
    int alreadyUpdated = 0;
    int iotaWritten = 0;
    int gridsAdded = 0;
    int countiesAdded = 0;
    int notFound = 0;
    int notMatching = 0;
    QString header;               // txtHeader
    QString lastQsl;              // the date to keep as the last confirmation taken
    QString state;                // Label11
};

// Updates the log table from a report: finds each confirmed QSO through an
// index of the log built once, marks it with V in QSLIn and records it in the
// award registers, as the options allow. Every change is written at once with
// bound values, so a cancelled run keeps what it did.
LoTWUpdateOutcome Processfile2(Database& log, const QString& logTable, const QString& reportPath,
                               const LoTWUpdateOptions& options);

// The run's summary as the panel shows it after the run.
QString lotwUpdateSummary(const LoTWUpdateOutcome& outcome, const LoTWUpdateOptions& options);

} // namespace qv
