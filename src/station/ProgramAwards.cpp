#include "station/ProgramAwards.h"

#include "awards/AwardUpdate.h"

namespace qv {

void ProgramAwards::QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                                    const QString& mode, const QString& qslIn, bool ask, bool flagNew, int code)
{
    double entity = code;
    // The QSO is being logged from another program: the update writes no box
    // of the entry window.
    qv::QuickDXCCUpdate(country, call, date, band, mode, qslIn, ask, flagNew, entity, AwardEntryBoxes{date, nullptr});
}

} // namespace qv
