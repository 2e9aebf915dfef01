#pragma once

#include "exchange/AdifExport.h"

#include <QString>
#include <QVariant>

namespace qv {

// What a Cabrillo line takes from the export window besides the QSO itself.
struct CabrilloStation {
    QString callsign;         // txtCallsign, the contest callsign
    QString baseInfo;         // txtBaseInfo: sent zone, state, county, locator ...
    QString exchangeFixed;    // txtExchangeFixed
    QString operatorCallsign; // OperatorCallsign (the ARRL/CQ line sends it)
    bool lockExchange = false; // the entry window's "Lock exchange" box
};

// One column: the value made text by its kind ("DATE", "BAND", "REMARKS",
// "GRID", anything else unchanged), cut to width - 1 characters and padded to
// width, so every column ends in a blank. A frequency between 31 and 999 MHz
// makes a four-character column whatever width was asked for.
QString formatContestOutput(const QVariant& value, const QString& kind, int width);

// The Cabrillo mode of a log mode: "CW", "PH" or "RY".
QString changeContestMode(const QString& mode);
// The plain mode name of the VHF DX report ("A1A" -> "CW", "J3E" -> "SSB", ...).
QString GetStraightMode(const QString& mode);
// An IOTA reference as two letters, "-" and three digits, or "------".
QString GetCorrectIOTAFormat(const QString& reference);

// The line of one QSO for a contest (names compare without regard to case);
// the caller removes the trailing blanks. Contests without a layout of their
// own get the standard one; "NOT SPECIFIC" gives an empty line.
QString getstring(const QString& contest, const LogRow& row, const CabrilloStation& station);

// The RSGB contests' line; variant is "RSGB-BASIC", "RSGB-IOTA",
// "RSGB-COMMONWEALTH", "RSGB-LOW-POWER" or "RSGB-CLUB-CALLS".
QString OutputRSGBContest(const QString& variant, const LogRow& row, const QString& contestCallsign,
                          const QString& baseInfo, bool lockExchange);

// The name of a contest's layout ("CONTEST_CQ_WW", "RSGB-IOTA", ...), as the
// dispatch chooses it.
QString CabrilloBuilderName(const QString& contest);

} // namespace qv
