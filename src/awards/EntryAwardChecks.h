#pragma once

#include "entry/AwardChecks.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

class EntryCore;
struct RobotState;

// The award checks before saving, over the entry window's boxes and country
// panel. The order and the conditions are fixed; the registers of awards that
// are not part of the program yet are skipped.
class EntryAwardChecks : public AwardChecks {
public:
    void CheckAll(EntryCore& core) override;
    bool IgnoreZeroReport(const QString& reportIn, bool ignore, const QString& callsign) override;
    void userEnter(EntryCore& core) override;
    void qslReceived(EntryCore& core, bool cardRecord) override;
    void keepWritten() override;
    void takeBackWritten() override;

    // The worked-before pop-up after the checks (CheckDXCCEachQSO); the program
    // shows frmPopDXCC, tests may read the call.
    std::function<void(int code, const QString& country, const QString& caller)> dxccSummary;

    // What the checks found in Remarks for other windows.
    QString QSLManagerFromRemarks;

private:
    void run(EntryCore& core);
};

// The WAE region a Remarks text names for an entity (the tags "WAE Sicily",
// ...); empty when none. The second form is for every entity ("WAE Kosovo").
QString waeRegionFromRemarks(const QString& entityCode, const QString& remarks);

} // namespace qv
