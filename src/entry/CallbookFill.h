#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// What a CD-ROM callbook (HamCall or the Radio Amateurs Callbook) holds of a
// station, as the entry window's fill uses it.
struct CallbookRecord {
    QString firstName, secondName;   // HamCall's two name fields; RAC: the name in firstName
    QString city, state, county, grid, manager;
};

// The operator's choices of what a callbook adds to a new QSO (LOGOPTIONS
// AddcheckName, AddcheckCity, AddcheckGrid, AddcheckState, AddcheckCounty,
// AddcheckQSL).
struct CallbookFillSwitches {
    bool name = false, city = false, grid = false, state = false, county = false, qslManager = false;
};

// The User and Remarks boxes after a fill, and what did not fit. A text longer
// than its box is not put in (the box keeps what it had) and is named in
// tooLong, so the operator is told instead of finding it cut.
struct CallbookFillResult {
    QString user, remarks;
    QStringList tooLong;
    bool operator==(const CallbookFillResult&) const = default;
};

// The two kinds of CD-ROM callbook fill the road knows.
enum class CallbookKind { HamCall, RadioAmateurs };

// Fills only boxes that are empty: User takes the name and " QTH " + town;
// Remarks takes, for HamCall, the grid (band above 30 MHz), " QSL Via " +
// manager, the county and " CTY " + state; for the Radio Amateurs Callbook the
// county (when asked for) + " CTY " + state. Widths of 0 mean no limit.
CallbookFillResult callbookFill(CallbookKind kind, const CallbookRecord& record, const QString& user,
                                const QString& remarks, double bandMHz, const CallbookFillSwitches& switches,
                                int userWidth, int remarksWidth);

} // namespace qv
