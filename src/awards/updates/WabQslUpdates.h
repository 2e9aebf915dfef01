#pragma once

#include "awards/RobotState.h"

#include <QDate>
#include <QString>

namespace qv {

// WAB.MDB: adds a map square for a station (one row per square and station).
// frequency is the QSO's frequency in MHz.
void QuickWABUpdate(const QString& callsign, const QString& square, const QString& country, const QDate& qsoDate,
                    double frequency, RobotState& robot = robotState());

// QSL.MDB Manager: adds a DX station's manager found in the remarks, or marks
// the route (bureau, direct) by which its card came. entryDate is the date box's
// date (invalid when none).
void QuickUpdateManager(const QString& callsign, const QString& manager, const QString& qslIn,
                        const QDate& entryDate = {}, RobotState& robot = robotState());

// QSL.MDB QSLCards: adds a record of a card received, after asking. band is a
// band start in MHz.
void QuickQSLUpdate(const QString& callsign, const QString& country, const QString& cqZone, const QString& ituZone,
                    const QDate& qsoDate, double band, const QString& mode, const QString& remarks);

} // namespace qv
