#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// The award tables of a user award register (USER.MDB or its template): every
// table but Configure and the engine's own, in the file's order.
QStringList userAwardTables(const QString& path);

// AddUserTables: the award tables for the user-award menu (at most 30), after
// making Configure when the register has none (one row per award table).
// Empty when the file is missing or cannot be read.
QStringList AddUserTables(const QString& userDbPath);

// The manager's three tasks on the log's register; table names are taken only
// from the registers' own lists, so a name from anywhere else changes nothing.
// Each raises QvError when the task cannot be done (nothing half-done: each
// runs in one transaction).
void addUserTableFromTemplate(const QString& userDbPath, const QString& templatePath, const QString& table);
void dropUserTable(const QString& userDbPath, const QString& table);
struct UserTableRefresh {
    int checked = 0;
    int updated = 0;
    int added = 0;
    int unchanged = 0;
};
UserTableRefresh refreshUserTable(const QString& userDbPath, const QString& templatePath, const QString& table);

} // namespace qv
