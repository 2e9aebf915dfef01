#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qv {

class Database;

// The DX hunter's chart of one callsign (or a pattern such as "JA1*"): the
// QSOs of the log per HF band (160 m to 6 m) and mode class (CW, SSB, DATA).
struct DxHunterChart {
    static const QStringList& bands();    // "160m" ... "6m", the eleven columns
    static const QStringList& classes();  // "CW", "SSB", "DATA"
    std::array<std::array<int, 11>, 3> counts{};   // [class][band]
    int total = 0;           // QSOs on the eleven bands
    bool badBand = false;    // a QSO without a band ("Err. Freq.")
    QString status() const;  // the chart's status cell
};

// "CW" and "A1A" are CW, "SSB" and "A3E" SSB, any other mode DATA (letter
// case counts: "cw" is DATA).
int dxHunterClass(const QString& mode);

// The callsign's QSOs; the text is a pattern (wildcards kept, any case),
// bound, never part of the SQL.
DxHunterChart dxHunterChart(Database& log, const QString& logTable, const QString& callsign);

} // namespace qv
