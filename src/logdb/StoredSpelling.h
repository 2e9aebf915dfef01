#pragma once

#include "logdb/QsoRule.h"

#include <QStringList>
#include <QVariant>

#include <functional>

namespace qv {

// The one step that makes the stored form of a QSO. Every door that writes a
// QSO's call or mode (the entry window's save, the intakes, Search & Replace,
// Log Maintenance's fills, the plug-in grid) writes it through here, so one
// QSO has one spelling in the log and the registers and reports count it once:
// - the call trimmed and upper case;
// - the mode trimmed, upper case and spelled as the operator's mode list spells
//   it ("cw" stores A1A where the list says A1A, CW where it says CW).

// The QSO as the log stores it, its mode spelled as modeList spells it.
QsoRuleInput QsoAsStored(QsoRuleInput q, const QStringList& modeList);
// The same, with the operator's mode list as it stands (StoredModeList).
QsoRuleInput QsoAsStored(const QsoRuleInput& q);

// A value of one column as the log stores it, for the doors that write one
// column of stored rows: Callsign and Mode (named without regard to case) as
// above, with the operator's mode list; any other column, and no value, as
// given.
QVariant StoredColumnValue(const QString& column, const QVariant& value);

// The operator's mode list the stored spelling follows: the entry window's
// list as it stands (the rig's additions included) once the window gave its
// source, else the configured list.
QStringList StoredModeList();
// The entry window gives its list here; an empty function goes back to the
// configured list.
void setStoredModeListSource(std::function<QStringList()> source);

} // namespace qv
