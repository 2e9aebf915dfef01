#pragma once

#include <QSqlError>
#include <QString>

namespace qv {

// The one table that turns SQLite's failures into the Jet error numbers the
// program's callers test (UNIQUE -> 3022, no such table -> 3078, ...).
struct JetErrorMatch {
    int number = 0;
    QString item; // the name the engine's text mentions (a table, a field), if any
};
JetErrorMatch jetErrorForSqlite(int sqliteCode, const QString& message);

// Raise QvError for an SQLite failure (code and message as SQLite gave them).
// file: the database file the failure is about; a damaged file (3343) is
// named by it, SQLite's own text naming none.
[[noreturn]] void throwSqliteError(int sqliteCode, const QString& message, const QString& file = {});
[[noreturn]] void throwSqlError(const QSqlError& error, const QString& file = {});

} // namespace qv
