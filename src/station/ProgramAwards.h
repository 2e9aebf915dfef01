#pragma once

#include "station/IntakeSteps.h"

#include <functional>

namespace qv {

// The award updates the intakes run, through the award bookkeeping: the DXCC
// and the grid-square registers. They are planned before the intake's save
// and written from the stored row once the QSO is in the log (AwardPlan); a
// QSO from another program writes no box of the entry window.
class ProgramAwards : public IntakeAwards {
public:
    void QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                         const QString& mode, const QString& qslIn, bool ask, bool flagNew, int code) override;
    void QuickVHFUpdate(const QString& locator, const QString& call, const QDate& date, const QString& qslIn,
                        const QString& qslOut, double band, const QString& mode, const QString& prop, bool ask,
                        bool flagNew) override;

    // The locator menu's "&Include HF" mark (HF squares count only with it).
    std::function<bool()> includeHF;
};

} // namespace qv
