/*
 * Keeps a journal of the row changes made on listened register connections, so that the writes
 * made for a QSO can be undone. attach hooks a connection's SQLite pre-update callback while a
 * Recording stands, and onPreUpdate appends each change on the main schema, with its before and
 * after values, to one shared list. keep drops the notes. takeBack replays them newest first
 * through RegisterConnections::forUpdate, undoing a row only while it still matches what was
 * noted. The outermost Recording must stand before attach does anything, and its end unhooks every
 * connection.
 */
#include "awards/RegisterJournal.h"

#include "awards/RegisterConnections.h"
#include "platform/db/SqliteStatement.h"
#include "settings/ErrorLog.h"
#include "settings/ErrorTrap.h"

#include <QFileInfo>

#include <sqlite3.h>

// Debian's SQLite is built with the pre-update hook; its header declares the
// hook's functions only when asked for them before its first inclusion (the
// precompiled header comes first), so they are declared here as it has them.
extern "C" {
void* sqlite3_preupdate_hook(sqlite3* db,
                             void (*xPreUpdate)(void* pCtx, sqlite3* db, int op, const char* zDb, const char* zName,
                                                sqlite3_int64 iKey1, sqlite3_int64 iKey2),
                             void*);
int sqlite3_preupdate_old(sqlite3*, int, sqlite3_value**);
int sqlite3_preupdate_count(sqlite3*);
int sqlite3_preupdate_new(sqlite3*, int, sqlite3_value**);
}

#include <list>
#include <memory>

namespace qv {

namespace {

// One row change an update made.
struct NotedChange {
    QString path;
    QString table;
    int op = 0;               // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
    qint64 oldRowid = 0;
    qint64 newRowid = 0;
    QVariantList before;      // the row before (update, delete)
    QVariantList after;       // the row after (insert, update)
};

// A connection listened to, with the file it writes.
struct Listener {
    QString path;
    std::weak_ptr<Database> db;
};

struct Journal {
    int depth = 0;
    QList<NotedChange> changes;
    // A std::list, because each hook's context points at its element and push_back never moves the
    // elements already there.
    std::list<Listener> listeners;
};

Journal& journal()
{
    // Function-local static: built on first use and shared by every connection and Recording.
    static Journal j;
    return j;
}

// A null value pointer and SQL NULL both give an invalid QVariant. Text, and any type not listed,
// is read as UTF-8 of the value's byte length.
QVariant valueOf(sqlite3_value* v)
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
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void onPreUpdate(void* context, sqlite3* db, int op, const char* schema, const char* table, sqlite3_int64 oldRowid,
                 sqlite3_int64 newRowid)
{
    // Temporary tables are the update's own scratch, not the register's.
    if (qstrcmp(schema, "main") != 0)
        return;
    // The context is the list element attach registered, which carries the absolute path of the
    // file this connection writes.
    const auto* listener = static_cast<const Listener*>(context);
    NotedChange c;
    c.path = listener->path;
    c.table = QString::fromUtf8(table);
    c.op = op;
    c.oldRowid = oldRowid;
    c.newRowid = newRowid;
    // Every column is read: an update fills both before and after, an insert only after, and a
    // delete only before.
    const int n = sqlite3_preupdate_count(db);
    for (int i = 0; i < n; ++i) {
        sqlite3_value* v = nullptr;
        if (op != SQLITE_INSERT && sqlite3_preupdate_old(db, i, &v) == SQLITE_OK)
            c.before.push_back(valueOf(v));
        if (op != SQLITE_DELETE && sqlite3_preupdate_new(db, i, &v) == SQLITE_OK)
            c.after.push_back(valueOf(v));
    }
    // Appended in the order the changes happen; takeBack walks them in reverse.
    journal().changes.push_back(std::move(c));
}

void stopListening()
{
    // Connections already destroyed are skipped through the weak pointer; the list is emptied
    // either way.
    for (Listener& l : journal().listeners)
        if (const DatabasePtr db = l.db.lock())
            sqlite3_preupdate_hook(db->handle(), nullptr, nullptr);
    journal().listeners.clear();
}

// Compares by string form, so integer 5 and text "5" count as equal; a null equals only a null.
bool same(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The row at rowid now; empty when none is there.
QVariantList rowNow(Database& db, const QString& table, qint64 rowid)
{
    SqliteStatement st(db.handle(), QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(table)));
    st.bindInt64(1, rowid);
    QVariantList row;
    // No row at that rowid leaves the list empty, which undo reads as "the row is gone".
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            row.push_back(st.value(i));
    return row;
}

bool sameRow(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!same(a.at(i), b.at(i)))
            return false;
    return true;
}

// A column that is the rowid under another name (INTEGER PRIMARY KEY).
bool hasRowidAlias(const QList<Database::Column>& columns)
{
    // When such a column exists, setting it through the column list already sets the rowid, so
    // undo does not add an explicit rowid.
    for (const Database::Column& col : columns)
        if (col.primaryKey && col.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Undoes one change. False when the row was changed since (it stays as it is).
bool undo(Database& db, const NotedChange& c)
{
    const QString table = Database::quoteIdentifier(db.tableName(c.table));
    const QList<Database::Column> columns = db.columns(c.table);
    // A deleted row is looked for at its old rowid; an inserted or updated one at its new rowid.
    const QVariantList now = rowNow(db, c.table, c.op == SQLITE_DELETE ? c.oldRowid : c.newRowid);
    switch (c.op) {
    case SQLITE_INSERT:
        if (!sameRow(now, c.after))
            return false;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {c.newRowid});
        return true;
    case SQLITE_UPDATE: {
        // The binds are the before-values in column order, then possibly rowid = oldRowid, then
        // the WHERE rowid. For example, columns (call, band) with no alias, before ("K1A", 14),
        // and rowids 7 and 7 give "SET call = ?, band = ?, rowid = ? WHERE rowid = ?" with binds
        // K1A, 14, 7, 7.
        if (!sameRow(now, c.after) || columns.size() != c.before.size())
            return false;
        QStringList sets;
        QVariantList binds = c.before;
        for (const Database::Column& col : columns)
            sets << Database::quoteIdentifier(col.name) + QStringLiteral(" = ?");
        if (!hasRowidAlias(columns)) {
            sets << QStringLiteral("rowid = ?");
            binds << c.oldRowid;
        }
        binds << c.newRowid;
        db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), binds);
        return true;
    }
    case SQLITE_DELETE: {
        // A deleted row is put back only when its rowid is still free and the table still has as
        // many columns as were noted.
        if (!now.isEmpty() || columns.size() != c.before.size())
            return false;
        QStringList names;
        QVariantList binds = c.before;
        for (const Database::Column& col : columns)
            names << Database::quoteIdentifier(col.name);
        if (!hasRowidAlias(columns)) {
            names << QStringLiteral("rowid");
            binds << c.oldRowid;
        }
        QStringList marks;
        for (int i = 0; i < binds.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QStringLiteral(", ")),
                                                                      marks.join(QStringLiteral(", "))),
                binds);
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// Recordings nest; depth counts those standing.
RegisterJournal::Recording::Recording() { ++journal().depth; }

RegisterJournal::Recording::~Recording()
{
    // Only the end of the outermost Recording unhooks. The notes stay until keep or takeBack.
    if (--journal().depth == 0)
        stopListening();
}

void RegisterJournal::attach(const QString& path, const DatabasePtr& db)
{
    Journal& j = journal();
    // Outside a Recording, or with no connection, nothing is hooked. A connection already listened
    // to is not hooked twice.
    if (j.depth == 0 || !db)
        return;
    for (const Listener& l : j.listeners)
        if (l.db.lock() == db)
            return;
    j.listeners.push_back(Listener{QFileInfo(path).absoluteFilePath(), db});
    // The element's address stays valid until stopListening or detach removes it.
    sqlite3_preupdate_hook(db->handle(), onPreUpdate, &j.listeners.back());
}

void RegisterJournal::detach(Database& db)
{
    Journal& j = journal();
    for (auto it = j.listeners.begin(); it != j.listeners.end(); ++it)
        if (const DatabasePtr kept = it->db.lock(); kept.get() == &db) {
            // Unhooked before erasing, because the hook's context is the element about to be
            // freed.
            sqlite3_preupdate_hook(db.handle(), nullptr, nullptr);
            j.listeners.erase(it);
            return;
        }
}

int RegisterJournal::pending() { return int(journal().changes.size()); }

void RegisterJournal::keep() { journal().changes.clear(); }

int RegisterJournal::takeBack()
{
    QList<NotedChange> changes;
    // Swapped out first: changes noted while undoing, if a Recording still stands on a listened
    // connection, go to the journal's fresh list, not the one being walked.
    changes.swap(journal().changes);
    int undone = 0;
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        const NotedChange& c = *it;
        // Each change runs in a trap of its own, so one that raises does not stop the ones after
        // it.
        ErrorTrap trap(QStringLiteral("Sub_RegisterTakeBack"));
        trap.alwaysLog();
        trap.run([&] {
            // A file no longer at the path is skipped and not counted.
            if (!QFileInfo(c.path).isFile())
                return;
            const DatabasePtr db = RegisterConnections::forUpdate(c.path);
            if (undo(*db, c))
                ++undone;
            else
                ErrorLog(QStringLiteral("Sub_RegisterTakeBack"), 0,
                         QFileInfo(c.path).fileName() + QStringLiteral(" ") + c.table
                             + QStringLiteral(": a row changed since the QSO's check is left as it is"));
        });
    }
    // Counts only changes actually undone; skipped and left rows are not included.
    return undone;
}

} // namespace qv
