#pragma once

#include "support/ErrorOf.h"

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

} // namespace qv::test
