#pragma once

#include "awards/RobotState.h"

#include <QDate>
#include <QString>

#include <functional>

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

// The QSO whose card record the robot keeps, with what the entry window shows
// of it (its remarks, its country and zones on the country panel).
struct QslCardQso {
    QString callsign;
    QDate qsoDate;
    double band = 0; // a band start in MHz
    QString mode;
    QString remarks;
    QString country;
    QString cqZone;
    QString ituZone;
};

// QSL.MDB QSLCards: adds the card record of a QSO the robot walks, or
// refreshes the one there (same callsign, day, band and mode). Only while the
// robot runs ("Auto" ticked or its first frame shown); asks unless it writes
// alone. A QSO with no country asks chooseCountry (when given) for one.
void QuickAddQSL(const QslCardQso& qso, const std::function<QString()>& chooseCountry = {},
                 RobotState& robot = robotState());

} // namespace qv
