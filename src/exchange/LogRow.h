#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace qv {

// One QSO of the log as the exports read it: the sixteen columns in their order
// (Callsign, Date, STime, ETime, Band, Mode, Pwr, ReportOut, ReportIn, Remarks,
// User, QSLIn, QSLOut, Prop, Code, QSONo). A null value is a column with no value.
using LogRow = std::vector<QVariant>;

// One left-out QSO, or one written with characters the code page cannot hold.
struct SkippedQso {
    QString line;  // callsign, Tab, Tab, reason
    QVariant qsoNo;
};

} // namespace qv
