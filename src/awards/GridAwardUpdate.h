#pragma once

#include "awards/AwardRegister.h"
#include "awards/AwardUpdate.h"

namespace qv {

// VHF.MDB, the grid-square register: adds a 4-character square (and its
// 2-letter field) new on a band and award mode group, or confirms it. Bands
// below 30 MHz count only with includeHF (the locator menu's "&Include HF").
// qslOut is not used; the outgoing-QSL mark goes to entry.qslOutText.
void QuickVHFUpdate(const QString& locator, const QString& callsign, const QDate& qsoDate, const QString& qslIn,
                    const QString& qslOut, double band, const QString& mode, const QString& prop, bool ask, bool flag,
                    bool includeHF, const AwardEntryBoxes& entry = {}, RobotState& robot = robotState());

const RegisterLayout& vhfLayout();

// VHFLastLocator: the grid locator last recorded from the log-entry window;
// the grid-square window opens on its field and square.
QString& VHFLastLocator();

} // namespace qv
