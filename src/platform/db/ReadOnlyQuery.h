#pragma once

#include "platform/db/Database.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace qv {

// The rows of one query, fetched whole.
struct QueryRows {
    QStringList fields;
    std::vector<QVariantList> rows;
};

// A connection for reading a database file and nothing else: opened with
// mode=ro, the Jet functions registered and LIKE replaced by Jet's matcher, and
// an authorizer that refuses ATTACH, DETACH, PRAGMA and every kind of write, so
// a text can neither change the file nor reach another one. A statement runs
// only when it is one statement that sqlite3_stmt_readonly accepts.
//
// Failures raise QvError: a missing or locked file (3024, 3051), a refused or
// failing statement (3075 with the reason as its description).
class ReadOnlyQuery {
public:
    explicit ReadOnlyQuery(const QString& path);
    ~ReadOnlyQuery();
    ReadOnlyQuery(const ReadOnlyQuery&) = delete;
    ReadOnlyQuery& operator=(const ReadOnlyQuery&) = delete;

    QString path() const { return path_; }
    Database& database() { return *db_; }

    // One SQLite statement with bound values ("?"), every row of its result.
    QueryRows run(const QString& sqliteSql, const QVariantList& binds = {});
    // Operator SQL in Jet's dialect: translated (jet::translateSql), then run.
    QueryRows runJet(const QString& jetSql);

private:
    QString path_;
    DatabasePtr db_;
};

} // namespace qv
