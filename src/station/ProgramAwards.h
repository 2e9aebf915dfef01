#pragma once

#include "station/IntakeSteps.h"

namespace qv {

// The award updates the intakes run, through the award bookkeeping: the DXCC
// register now; the grid register's update joins when the award bookkeeping
// offers it.
class ProgramAwards : public IntakeAwards {
public:
    void QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                         const QString& mode, const QString& qslIn, bool ask, bool flagNew, int code) override;
};

} // namespace qv
