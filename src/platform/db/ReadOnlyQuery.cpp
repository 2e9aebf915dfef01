/*
 * Runs SQL against a database file through a connection that can only read it. The constructor
 * opens the file read-only, turns off extension loading, swaps SQLite's two-argument LIKE for a
 * Jet matcher and installs an authorizer that allows nothing but reads. run() prepares one
 * statement, rejects anything that is not a single read-only query with result columns, binds the
 * values and copies every row into a QueryRows. runJet() puts Jet SQL through jet::translateSql
 * first. Failures are thrown as QvError, either directly or through throwJetError.
 */
#include "platform/db/ReadOnlyQuery.h"

#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetTranslator.h"
#include "platform/QvError.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace qv {

namespace {

// Reading is all a search may do: no other file, no settings of the
// connection, no write of any kind.
int readOnlyAuthorizer(void*, int action, const char* a, const char*, const char*, const char*)
{
    // SQLite consults this for each table, column and function a statement touches while it is
    // being prepared. A single SQLITE_DENY fails the whole prepare, so run() reports it as a
    // refused statement with SQLite's message.
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // load_extension is off on this connection anyway; refuse it by name too.
        return a && qstricmp(a, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// Jet's LIKE in place of SQLite's: "x LIKE y" calls like(y, x).
void jetLikeOperator(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // A NULL pattern or a NULL value gives NULL, not false.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = [](sqlite3_value* v) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
    };
    // The matcher built from the pattern is kept as auxdata of argument 0. While the pattern stays
    // the same from row to row, it is built once and reused, and SQLite deletes it through the
    // lambda when it drops the auxdata.
    auto* m = static_cast<jet::LikeMatcher*>(sqlite3_get_auxdata(ctx, 0));
    if (!m) {
        sqlite3_set_auxdata(ctx, 0, new jet::LikeMatcher(text(argv[0])),
                            [](void* p) { delete static_cast<jet::LikeMatcher*>(p); });
        m = static_cast<jet::LikeMatcher*>(sqlite3_get_auxdata(ctx, 0));
        // sqlite3_set_auxdata may destroy the object at once, for example when an allocation
        // fails, which leaves nothing to fetch. In that case this row is matched by jet::like
        // directly.
        if (!m) {
            sqlite3_result_int(ctx, jet::like(text(argv[1]), text(argv[0])) ? 1 : 0);
            return;
        }
    }
    // The value is passed as raw UTF-8 with its byte length; a null text pointer goes in as an
    // empty string.
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, m->matches(t ? t : "", sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

[[noreturn]] void refuse(const QString& why)
{
    throw QvError(JetError::SyntaxError, why);
}

QVariant columnValue(sqlite3_stmt* stmt, int c)
{
    // Maps each SQLite storage class to a QVariant. INTEGER always becomes qlonglong, even when it
    // would fit an int, and TEXT is the default branch.
    switch (sqlite3_column_type(stmt, c)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(stmt, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, c);
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)), sqlite3_column_bytes(stmt, c));
    }
}

} // namespace

ReadOnlyQuery::ReadOnlyQuery(const QString& path) : path_(path)
{
    db_ = Database::open(path, Database::Mode::ReadOnly);
    sqlite3* h = db_->handle();
    // A file held by a writer is waited on for up to 2000 ms before a step gives SQLITE_BUSY,
    // which run() reports as CouldNotOpen.
    sqlite3_busy_timeout(h, 2000);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Registering a two-argument like replaces the built-in operator for "x LIKE y" on this
    // connection.
    sqlite3_create_function_v2(h, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, jetLikeOperator, nullptr,
                               nullptr, nullptr);
    // The authorizer checks every statement prepared on this handle from now on, including those
    // prepared through database(), not only the ones from run().
    sqlite3_set_authorizer(h, readOnlyAuthorizer, nullptr);
}

ReadOnlyQuery::~ReadOnlyQuery()
{
    // Takes the authorizer off the handle, so anything still using the connection after this
    // object is gone is no longer limited to reads.
    if (db_)
        sqlite3_set_authorizer(db_->handle(), nullptr, nullptr);
}

QueryRows ReadOnlyQuery::run(const QString& sqliteSql, const QVariantList& binds)
{
    // A log deleted while its connection stays open would still be read.
    if (!QFileInfo::exists(path_))
        throwJetError(JetError::FileNotFound, path_);
    sqlite3* h = db_->handle();
    const QByteArray utf8 = sqliteSql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // tail receives the first byte after the statement SQLite prepared; the loop below uses it to
    // catch a second statement.
    const int rc = sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &raw, &tail);
    // The statement is finalized on every way out, including the throws below.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw, sqlite3_finalize);
    if (rc != SQLITE_OK)
        refuse(QString::fromUtf8(sqlite3_errmsg(h)));
    // Text that is only blanks or comments prepares with SQLITE_OK but yields no statement.
    if (!stmt)
        refuse(QStringLiteral("no statement"));
    // One statement only: nothing but blanks and semicolons may follow it.
    for (const char* p = tail; p && *p; ++p)
        if (!(*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
            refuse(QStringLiteral("more than one statement"));
    // sqlite3_stmt_readonly also accepts statements such as BEGIN that return no columns.
    // Requiring at least one result column leaves only queries.
    if (!sqlite3_stmt_readonly(stmt.get()) || sqlite3_column_count(stmt.get()) == 0)
        refuse(QStringLiteral("not a read-only query"));

    // Value k goes to parameter k+1, because SQLite numbers "?" from 1: binds {5, "abc"} put 5 as
    // an integer in ?1 and "abc" as text in ?2. Parameters with no value stay NULL.
    for (int k = 0; k < binds.size(); ++k) {
        const QVariant v = Database::toStorage(binds.at(k));
        const int pos = k + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(stmt.get(), pos);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(stmt.get(), pos, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            sqlite3_bind_double(stmt.get(), pos, v.toDouble());
        } else {
            // Any other type is bound as the UTF-8 of its toString(). SQLITE_TRANSIENT makes
            // SQLite copy the bytes, so t may end with this block.
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(stmt.get(), pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        }
    }

    QueryRows out;
    // fields holds the result's column names in statement order, and every row lists its values in
    // that same order.
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c)
        out.fields << QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
    for (;;) {
        const int s = sqlite3_step(stmt.get());
        if (s == SQLITE_DONE)
            break;
        if (s != SQLITE_ROW) {
            // The low byte of an extended result code is its primary code, so extended BUSY and
            // LOCKED codes also count as a locked file.
            if ((s & 0xff) == SQLITE_BUSY || (s & 0xff) == SQLITE_LOCKED)
                throwJetError(JetError::CouldNotOpen, path_);
            // Any other failing step is reported like a refused statement, with SQLite's message.
            refuse(QString::fromUtf8(sqlite3_errmsg(h)));
        }
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.append(columnValue(stmt.get(), c));
        out.rows.push_back(std::move(row));
    }
    return out;
}

QueryRows ReadOnlyQuery::runJet(const QString& jetSql)
{
    // A failed translation is refused with the translator's message. The translated text runs with
    // no bound values.
    const jet::Translation t = jet::translateSql(jetSql);
    if (!t.ok())
        refuse(t.error);
    return run(t.sql);
}

} // namespace qv
