#pragma once

#include "awards/RobotState.h"

#include <QDate>
#include <QString>

namespace qv {

// What an award update reads and writes of the QSO on the entry window: its
// date box (invalid when it holds no date) and its outgoing-QSL box. Callers
// that do not work on the QSO on screen (the LoTW run) give no box, so a slot
// written for another QSO never marks the one being typed.
struct AwardEntryBoxes {
    QDate dateText;
    QString* qslOutText = nullptr;
};

// The award update family: each records one QSO in one award register of the
// open log (a new entity or zone, a new band/mode slot, or a confirmation),
// after a prompt or, while the robot or the LoTW intake runs automatically,
// without one. A missing register does nothing. Values are always bound.

// DXCC.MDB. code is not changed.
void QuickDXCCUpdate(const QString& country, const QString& callsign, const QDate& qsoDate, double band,
                     const QString& mode, const QString& qslIn, bool ask, bool flag, double& code,
                     const AwardEntryBoxes& entry = {}, RobotState& robot = robotState());

// WAE.MDB. A WAE-only region (waeName Sicily, Shetland Islands, ...) raises code
// by 1000, also for the caller.
void QuickWAEUpdate(const QString& country, const QString& waeName, const QString& callsign, double band,
                    const QString& mode, const QString& qslIn, double& code, const AwardEntryBoxes& entry = {},
                    RobotState& robot = robotState());

// WAZ.MDB (CQ zones).
void QuickWAZUpdate(int zone, const QString& callsign, const QDate& qsoDate, double band, const QString& mode,
                    const QString& qslIn, bool ask, const AwardEntryBoxes& entry = {},
                    RobotState& robot = robotState());

// The zone the last WAZ update looked at (the WAZ window preselects it).
QString& WAZLastZone();

// A text as a Jet LIKE pattern that matches only itself.
QString likeLiteral(const QString& text);

// A band value as the prompts show it (the system's decimal sign).
QString bandPromptText(double band);

} // namespace qv
