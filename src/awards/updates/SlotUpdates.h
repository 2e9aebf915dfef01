#pragma once

#include "awards/AwardUpdate.h"

#include <QDate>
#include <QString>

namespace qv {

// IOTA.MDB: records a reference ("EU-005" or "EU005") on the QSO's exact band
// and award mode group. EU154 and EU155 are never recorded.
void QuickIOTAUpdate(const QString& iotaRef, const QString& callsign, const QDate& qsoDate, double band,
                     const QString& mode, const QString& qslIn, bool flag, const AwardEntryBoxes& entry = {},
                     RobotState& robot = robotState());

// USA.MDB Worked: records a US state on the QSO's exact band and mode as
// entered. noPrompt writes without asking. The date box's date is written when
// valid (entry.dateText).
void QuickWASUpdate(const QString& state, const QString& callsign, double band, const QString& mode,
                    const QString& qslIn, bool noPrompt, const AwardEntryBoxes& entry = {},
                    RobotState& robot = robotState());

// What the IOTA list and register know of a reference.
struct IOTAInfo {
    bool worked = false;
    bool found = false;
    bool deleted = false;
    QString withDash;    // "EU-005"
    QString island;
    QString prefix;
    double latitude = 0;
    double longitude = 0;
    int mapZoom = 0;
    QString withoutDash; // "EU005"
};
IOTAInfo IOTACheck(const QString& reference);

// LastUpdated of the VERSION table of an IOTA register or list file; empty on error.
QString IOTADatabaseVersion(const QString& path);

// The reference last found in a QSO's text (the IOTA window preselects its continent).
QString& LastIOTAReference();

} // namespace qv
