#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace qv {

// Full path of an award register ("DXCC.MDB") in the open log's award folder,
// found without regard to case; empty when the file is not there.
QString awardRegisterPath(const QString& fileName);

// The column order a register's slot table must have.
struct RegisterLayout {
    const char* fileName;     // "DXCC.MDB"
    const char* templateName; // "TPL/DXCC.TPL"
    const char* table;        // "Worked"
    QStringList columns;      // in their order
};
const RegisterLayout& dxccLayout();
const RegisterLayout& waeLayout();
const RegisterLayout& wazLayout();

// Opens a register read-write (never creates it). A register of an older layout
// is replaced by its template when its slot table holds no row (nothing is lost);
// one that holds slots is kept and the open raises 3061, the number an unknown
// field gives, so the caller shows its "needs updating" answer.
DatabasePtr openAwardRegister(const QString& path, const RegisterLayout& layout);

// The register as the award updates write it: its kept connection
// (RegisterConnections), opened when none is kept or the file at the name is
// another one now, its layout checked and brought up to date as
// openAwardRegister does on every fresh connection.
DatabasePtr keptAwardRegister(const QString& path, const RegisterLayout& layout);

// True when the slot table has the layout's columns in their order.
bool hasLayout(Database& db, const RegisterLayout& layout);

// The width of the slot tables' Mode column: the longest mode of the modes
// table (10 characters) with the blank the award mode field adds.
inline constexpr int RegisterModeWidth = 12;

// Widens a narrower Mode column of the table to RegisterModeWidth, in one
// transaction that keeps every row (and its rowid) and the table's indexes;
// nothing when it is wide enough. True when the table was rewritten. Raises
// QvError when the rewrite fails (the table is then as it was).
bool widenModeColumn(Database& db, const QString& table);

// What the operator reads when a register's file is damaged (error 3343):
// "<NAME> DATABASE MAY BE CORRUPT - REPAIR" and where the repair is, for
// the register's name as its windows and updates call it ("DXCC", "WAZ").
QString registerCorruptText(const QString& name);
// The same in words for one register file: which file (its path) and what is
// wrong with it, for a label that stands while the window is open.
QString registerDamagedWords(const QString& path);
// Whether a damaged register at path is to be told now: once while the
// program runs, so a QSO after QSO does not say it again; the file changed
// since (repaired, damaged anew) is told again.
bool firstTellingOfDamage(const QString& path);

// The layout of a register file ("DXCC.MDB"), nullptr for one without.
const RegisterLayout* registerLayout(const QString& fileName);

} // namespace qv
