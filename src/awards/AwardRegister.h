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

// The award updates' connection to a register: opened (as openAwardRegister
// does) on first use and then kept, because opening a connection and reading the
// layout cost far more than one update when the intake or the robot records QSO
// after QSO. The kept connection is checked at each call: a file that was
// replaced or removed, or whose tables changed (SQLite's schema counter), is
// opened and its layout checked again. One connection per register name, so a
// change of log closes the previous log's files. A kept connection commits
// through a write-ahead log (one flush per slot written instead of several);
// the connections are let go once the updates pause, so the award folder then
// holds whole files again.
DatabasePtr sharedAwardRegister(const QString& path, const RegisterLayout& layout);
// Folds the kept connections' logs into their files and closes them (the
// program ends, the updates pause, or a register file is replaced in place).
void releaseAwardRegisters();

// True when the slot table has the layout's columns in their order.
bool hasLayout(Database& db, const RegisterLayout& layout);

} // namespace qv
