#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace qv {

// One QSO of a LoTW report.
struct LoTWReportRecord {
    QString stationCallsign;
    QString call;
    QDate date;             // QSO_DATE; invalid when it is no date
    QString time;           // TIME_ON, "HHMM"
    double mhz = 0;         // from BAND ("20M" gives 14)
    QString mode;
    QString qslRcvd;
    int dxcc = 0;
    QString iota;
    QString grid;
    QString state;
    QString county;         // "CT,Hartford"
    QString cqz;
};

// A LoTW report file as read: its title lines, the own call it is for, the
// newest confirmation, its records and whether its end marker was met.
struct LoTWReport {
    bool exists = false;
    bool empty = false;
    QString firstLine;
    QString line1;
    QString line2;
    QString ownCall;
    QString lastQsl;        // APP_LoTW_LASTQSL
    int numRec = 0;         // APP_LoTW_NUMREC
    bool complete = false;  // "<APP_LoTW_EOF>" was met
    std::vector<LoTWReportRecord> records;
};

// Reads a report. Values are taken by their ADIF lengths, so what follows a
// value on its line ("CT // Connecticut") is left out. between, when given,
// runs every few hundred lines (a long report is read with window events let in).
LoTWReport readLoTWReport(const QString& path, const std::function<void()>& between = {});

} // namespace qv
