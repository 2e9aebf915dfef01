#include "station/ProgramAwards.h"

#include "awards/AwardUpdate.h"
#include "awards/GridAwardUpdate.h"
#include "awards/RegisterJournal.h"

namespace qv {

void ProgramAwards::QuickDXCCUpdate(const QString& country, const QString& call, const QDate& date, double band,
                                    const QString& mode, const QString& qslIn, bool ask, bool flagNew, int code)
{
    double entity = code;
    // Written before the QSO's save: taken back if the save never stores it.
    const RegisterJournal::Recording noted;
    // The QSO is being logged from another program: the update writes no box
    // of the entry window.
    qv::QuickDXCCUpdate(country, call, date, band, mode, qslIn, ask, flagNew, entity, AwardEntryBoxes{date, nullptr});
}

} // namespace qv

namespace qv {

void ProgramAwards::QuickVHFUpdate(const QString& locator, const QString& call, const QDate& date,
                                   const QString& qslIn, const QString& qslOut, double band, const QString& mode,
                                   const QString& prop, bool ask, bool flagNew)
{
    const RegisterJournal::Recording noted;
    qv::QuickVHFUpdate(locator, call, date, qslIn, qslOut, band, mode, prop, ask, flagNew, includeHF && includeHF(),
                       AwardEntryBoxes{date, nullptr});
}

} // namespace qv
