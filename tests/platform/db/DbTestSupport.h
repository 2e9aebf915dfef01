#pragma once

#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>

#include <sqlite3.h>

namespace qv::test {

// Makes a real SQLite file from SQL text, the way the build makes templates.
inline QString makeSqliteFile(const QTemporaryDir& dir, const QString& name, const char* sql)
{
    const QString path = dir.filePath(name);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Runs f and returns the QvError number it raised (0 when none).
template <typename F>
int errorOf(F&& f)
{
    try {
        f();
    } catch (const QvError& e) {
        return int(e.number());
    }
    return 0;
}

} // namespace qv::test
