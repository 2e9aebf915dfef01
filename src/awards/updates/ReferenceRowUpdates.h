#pragma once

#include "awards/RobotState.h"

#include <QDate>
#include <QString>

namespace qv {

// The QSO on the entry window as the reference-row updates take it.
struct EntryQso {
    QString callsign;
    QDate date;        // invalid when the date box holds no date
    double frequency = 0; // the number in the band box (MHz)
    QString mode;
};

// The updates that fill one row of a shipped reference list and never add one:
// US counties (USA.MDB Counties), the island programmes (ISLANDS.MDB) and the
// user awards (USER.MDB). Values are always bound; table and field names come
// only from the register's own lists.

void QuickUSCHCountyUpdate(const QString& state, const QString& county, const EntryQso& qso, double band,
                           const QString& qslIn, bool noPrompt, RobotState& robot = robotState());

void QuickIOCA(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot = robotState());
void QuickIIACheck(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot = robotState());
void QuickIOSA(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot = robotState());
void QuickUSICheck(const QString& reference, const QString& qslIn, const EntryQso& qso, RobotState& robot = robotState());

// "<award table> <reference>" at the start of a text: fills the reference's row
// when the award allows checking.
void QuickUserUpdate(const QString& text, const QString& qslIn, const EntryQso& qso, RobotState& robot = robotState());

} // namespace qv
