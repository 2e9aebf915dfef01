/*
 * Wraps one SQLite prepared statement: the constructor prepares it, the destructor finalizes it,
 * and binding, stepping, resetting and reading columns happen in between. Each bound value first
 * goes through Database::toStorage and is then bound by its Qt type. Doubles and floats pass
 * through boundDouble or singleValue so that a Single compares equal in SQL. Failures in prepare,
 * bind and step go to throwSqliteError with the connection's extended code, its message and its
 * main file name. sqliteValue reads a function or hook argument the same way value reads a column.
 */
#include "platform/db/SqliteStatement.h"

#include "platform/db/Database.h"
#include "platform/db/SingleValue.h"
#include "platform/db/SqliteErrors.h"

#include <sqlite3.h>

namespace qv {

namespace {
// The main database file of a connection, for an error about it.
QString fileOf(sqlite3* db)
{
    // Yields an empty name when there is no connection or SQLite reports no file for "main".
    const char* name = db ? sqlite3_db_filename(db, "main") : nullptr;
    return name ? QString::fromUtf8(name) : QString();
}
} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : db_(db)
{
    // The byte length is passed explicitly, and the null tail pointer means that only the first
    // statement in sql is prepared.
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement does nothing in SQLite.
    sqlite3_finalize(stmt_);
}

void SqliteStatement::fail(int rc) const
{
    // The connection's extended code is preferred; rc is used only when that code reads 0.
    const int code = sqlite3_extended_errcode(db_);
    throwSqliteError(code ? code : rc, QString::fromUtf8(sqlite3_errmsg(db_)), fileOf(db_));
}

void SqliteStatement::bind(const QVariantList& values, int first)
{
    // The value at index 0 goes to parameter first, which is 1-based, and the rest follow in
    // order.
    for (int i = 0; i < values.size(); ++i)
        bind(first + i, values.at(i));
}

void SqliteStatement::bind(int position, const QVariant& value)
{
    const QVariant v = Database::toStorage(value);
    int rc = SQLITE_OK;
    if (v.isNull()) {
        rc = sqlite3_bind_null(stmt_, position);
    } else {
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            // Every narrower integer type widens to a 64-bit integer.
            rc = sqlite3_bind_int64(stmt_, position, v.toLongLong());
            break;
        case QMetaType::ULongLong:
            // The value is cast to signed, so numbers above INT64_MAX are stored as negative.
            rc = sqlite3_bind_int64(stmt_, position, qint64(v.toULongLong()));
            break;
        case QMetaType::Double:
            // A double that exactly equals a float goes in as that float's shortest decimal, so a
            // Single read back as 14.0249996185303 binds as 14.025.
            rc = sqlite3_bind_double(stmt_, position, boundDouble(v.toDouble()));
            break;
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt_, position, singleValue(v.toFloat()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed at the end of
            // this case.
            rc = sqlite3_bind_blob64(stmt_, position, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Every other type is bound as the UTF-8 text of toString.
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, position, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
            break;
        }
        }
    }
    // bindInt64 and bindNull below do not check their return codes; only this path throws.
    if (rc != SQLITE_OK)
        fail(rc);
}

void SqliteStatement::bindInt64(int position, qint64 value)
{
    sqlite3_bind_int64(stmt_, position, value);
}

void SqliteStatement::bindNull(int position)
{
    sqlite3_bind_null(stmt_, position);
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(stmt_);
}

bool SqliteStatement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The code and message are read before the reset, so the error that gets reported is the one
    // this step produced. The reset leaves the statement ready to use again after the throw.
    const int code = sqlite3_extended_errcode(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_reset(stmt_);
    throwSqliteError(code ? code : rc, message, fileOf(db_));
}

void SqliteStatement::reset()
{
    sqlite3_reset(stmt_);
}

int SqliteStatement::columnCount() const
{
    return sqlite3_column_count(stmt_);
}

qint64 SqliteStatement::int64(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

QVariant SqliteStatement::value(int column) const
{
    // The result follows the storage class of this row's value, not the column's declared type.
    // The text length comes from sqlite3_column_bytes, which is called after the text has been
    // fetched.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, column);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt_, column);
        return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, column));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, column));
    }
    }
}

// A null value pointer gives a null QVariant, and a null text pointer gives an empty string.
QVariant sqliteValue(sqlite3_value* v)
{
    if (!v)
        return {};
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_value_double(v);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
    }
    }
}

} // namespace qv
