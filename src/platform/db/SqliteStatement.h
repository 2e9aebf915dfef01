#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace qv {

// A prepared statement on the raw connection, for the data layer's own hot paths
// (loading a recordset's keys, fetching its rows). Failures raise QvError with
// the mapped Jet number.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds (through Database::toStorage) from position first (1-based).
    void bind(const QVariantList& values, int first = 1);
    void bind(int position, const QVariant& value);
    void bindInt64(int position, qint64 value);
    void bindNull(int position);
    int parameterCount() const;

    bool step(); // true while a row is there
    void reset();
    int columnCount() const;
    qint64 int64(int column) const;
    QVariant value(int column) const;

private:
    [[noreturn]] void fail(int rc) const;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A value SQLite hands to a function or a hook, as the data layer reads its
// columns: integer, double, null, bytes for a blob, else UTF-8 text.
QVariant sqliteValue(sqlite3_value* v);

} // namespace qv
