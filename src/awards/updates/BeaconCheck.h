#pragma once

#include <QString>

namespace qv {

// QuickBeaconUpdate: a cluster spot of a beacon against Data/BEACON.MDB (the
// administrator's TPL/BeaconData.tpl): marks the beacon heard today and active,
// lets the operator correct its frequency (interactive), or, in report mode,
// writes every discrepancy to BeaconErrorReport.txt without a question.
// frequencyKHz is the spot's text; a text that is no number does nothing.
// Dates are stored as ISO text ("2026-12-15").
void QuickBeaconUpdate(const QString& callsign, const QString& info, const QString& spotter,
                       const QString& frequencyKHz, bool reportMode, bool administrator = false);

// True when the operator is the beacon administrator ([CLUSTER] AdminCallsign).
bool isBeaconAdministrator(const QString& operatorCallsign);

// A stored beacon date as the operator reads it, DD/MM/YYYY (empty stays empty).
QString beaconDateShown(const QString& stored);

} // namespace qv
