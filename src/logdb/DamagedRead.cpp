#include "logdb/DamagedRead.h"

#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace qv {

namespace {

// One statement, finalized when it goes.
class Statement {
public:
    Statement(sqlite3* h, const QString& sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(h, utf8.constData(), int(utf8.size()), &s_, &tail) != SQLITE_OK) {
            sqlite3_finalize(s_);
            s_ = nullptr;
        } else if (tail && *tail && QByteArray(tail).trimmed().size() > 0) {
            // One statement only: a second one in the text is never run.
            sqlite3_finalize(s_);
            s_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
};

QString errorOf(sqlite3* h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

bool run(sqlite3* h, const QString& sql, QString* why)
{
    Statement s(h, sql);
    int rc = SQLITE_ERROR;
    if (s)
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        }
    if (rc == SQLITE_DONE)
        return true;
    if (why)
        *why = errorOf(h);
    return false;
}

// The first column of the first row as a whole number; nothing when the
// statement fails (a damaged page on its way), has no row or gives NULL.
std::optional<qint64> wholeNumber(sqlite3* h, const QString& sql, const QString& bind = {})
{
    Statement s(h, sql);
    if (!s)
        return std::nullopt;
    if (!bind.isNull())
        sqlite3_bind_text16(s.get(), 1, bind.utf16(), int(bind.size() * 2), SQLITE_TRANSIENT);
    if (sqlite3_step(s.get()) != SQLITE_ROW || sqlite3_column_type(s.get(), 0) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_int64(s.get(), 0);
}

struct SchemaEntry {
    QString type;
    QString name;
    QString table;
    QString sql;
};

bool isInternal(const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); }

// A statement of the damaged file's schema is made in the new file only when
// it is the one CREATE statement its entry says it is.
bool isCreateOf(const SchemaEntry& e)
{
    static const QStringList kinds{QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("view"),
                                   QStringLiteral("trigger")};
    if (!kinds.contains(e.type))
        return false;
    const QString text = e.sql.simplified().toUpper();
    return text.startsWith(QStringLiteral("CREATE ")) && text.contains(e.type.toUpper());
}

// Reads one table by ranges of row numbers into the new file.
class TableReader {
public:
    TableReader(sqlite3* from, sqlite3* into, const QString& table, const QStringList& columns) : from_(from), into_(into)
    {
        QStringList quoted;
        QStringList marks{QStringLiteral("?")};
        for (const QString& c : columns) {
            quoted << Database::quoteIdentifier(c);
            marks << QStringLiteral("?");
        }
        const QString name = Database::quoteIdentifier(table);
        select_ = QStringLiteral("SELECT rowid, ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                  + name + QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
        insert_ = QStringLiteral("INSERT INTO main.") + name + QStringLiteral(" (rowid, ") + quoted.join(QStringLiteral(", "))
                  + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        width_ = int(columns.size()) + 1;
    }

    bool ready() const
    {
        Statement s(from_, select_), i(into_, insert_);
        return s && i;
    }

    // Rows lo..hi. A failing read keeps what came before it; the rest is
    // split in halves and each read again, down to single row numbers,
    // which are counted unread. budget bounds the reads of a table whose
    // damage spans a vast stretch of row numbers.
    void read(qint64 lo, qint64 hi)
    {
        if (lo > hi)
            return;
        if (budget_ <= 0) {
            exhausted_ = true;
            return;
        }
        --budget_;
        Statement s(from_, select_);
        Statement ins(into_, insert_);
        if (!s || !ins) {
            exhausted_ = true;
            return;
        }
        sqlite3_bind_int64(s.get(), 1, lo);
        sqlite3_bind_int64(s.get(), 2, hi);
        qint64 last = lo - 1;
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            last = sqlite3_column_int64(s.get(), 0);
            for (int c = 0; c < width_; ++c)
                sqlite3_bind_value(ins.get(), c + 1, sqlite3_column_value(s.get(), c));
            if (sqlite3_step(ins.get()) == SQLITE_DONE)
                ++kept;
            sqlite3_reset(ins.get());
            if (last == hi)
                break;
        }
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            return;
        const qint64 from = last + 1;
        if (from > hi)
            return;
        if (from == hi) {
            ++unread;
            return;
        }
        const qint64 mid = from + (hi - from) / 2;
        read(from, mid);
        read(mid + 1, hi);
    }

    qint64 kept = 0;
    qint64 unread = 0;
    bool exhausted() const { return exhausted_; }

private:
    sqlite3* from_;
    sqlite3* into_;
    QString select_;
    QString insert_;
    int width_ = 1;
    // Reads one table may take: enough for damage spanning a few hundred
    // thousand row numbers.
    qint64 budget_ = 1'000'000;
    bool exhausted_ = false;
};

// The lowest and highest row numbers of a damaged table: from its own tree,
// else from its indexes (which hold the row numbers too), else from the
// counter of an AUTOINCREMENT table.
std::pair<std::optional<qint64>, std::optional<qint64>> rowNumberBounds(sqlite3* h, const QString& table,
                                                                       const QList<SchemaEntry>& schema)
{
    const QString name = Database::quoteIdentifier(table);
    std::optional<qint64> lo = wholeNumber(h, QStringLiteral("SELECT min(rowid) FROM ") + name);
    std::optional<qint64> hi = wholeNumber(h, QStringLiteral("SELECT max(rowid) FROM ") + name);
    for (const SchemaEntry& e : schema) {
        if (e.type != QLatin1String("index") || e.table.compare(table, Qt::CaseInsensitive) != 0 || e.sql.isEmpty())
            continue;
        const QString by = name + QStringLiteral(" INDEXED BY ") + Database::quoteIdentifier(e.name);
        if (!lo)
            lo = wholeNumber(h, QStringLiteral("SELECT min(rowid) FROM ") + by);
        if (!hi)
            hi = wholeNumber(h, QStringLiteral("SELECT max(rowid) FROM ") + by);
    }
    if (!hi)
        hi = wholeNumber(h, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), table);
    return {lo, hi};
}

} // namespace

DamagedRead ReadAroundDamage(const QString& damaged, const QString& rebuilt)
{
    DamagedRead out;
    if (QFileInfo::exists(rebuilt)) {
        out.why = rebuilt + QStringLiteral(" exists");
        return out;
    }
    // Two connections: a read that meets a damaged page leaves the reading
    // connection usable, but would spoil a transaction writing beside it.
    sqlite3* from = nullptr;
    sqlite3* into = nullptr;
    const QByteArray fromName = QFile::encodeName(QFileInfo(damaged).absoluteFilePath());
    const QByteArray intoName = QFile::encodeName(rebuilt);
    const int fromRc = sqlite3_open_v2(fromName.constData(), &from, SQLITE_OPEN_READONLY, nullptr);
    const int intoRc = fromRc == SQLITE_OK
        ? sqlite3_open_v2(intoName.constData(), &into, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        : SQLITE_ERROR;
    auto fail = [&](const QString& why) {
        out.why = why;
        sqlite3_close(from);
        sqlite3_close(into);
        QFile::remove(rebuilt);
        Database::removeSideFiles(rebuilt);
        return out;
    };
    if (fromRc != SQLITE_OK)
        return fail(errorOf(from));
    if (intoRc != SQLITE_OK)
        return fail(errorOf(into));

    // The schema as the damaged file states it.
    QList<SchemaEntry> schema;
    {
        Statement s(from, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
        if (!s)
            return fail(QStringLiteral("the list of tables cannot be read: ") + errorOf(from));
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
            auto text = [&](int c) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), c)));
            };
            schema << SchemaEntry{text(0), text(1), text(2), text(3)};
        }
        if (rc != SQLITE_DONE)
            return fail(QStringLiteral("the list of tables cannot be read: ") + errorOf(from));
    }
    QString why;
    if (const auto version = wholeNumber(from, QStringLiteral("PRAGMA user_version")))
        run(into, QStringLiteral("PRAGMA user_version = %1").arg(*version), nullptr);
    if (!run(into, QStringLiteral("BEGIN"), &why))
        return fail(why);

    for (const SchemaEntry& e : schema) {
        if (e.type != QLatin1String("table") || isInternal(e.name) || e.sql.isEmpty())
            continue;
        if (!isCreateOf(e) || !run(into, e.sql, &why))
            return fail(e.name + QStringLiteral(": ") + why);
        DamagedRead::Table t;
        t.table = e.name;
        const QString quoted = Database::quoteIdentifier(e.name);
        if (const auto n = wholeNumber(from, QStringLiteral("SELECT count(*) FROM ") + quoted))
            t.before = *n;
        QStringList columns;
        {
            Statement info(from, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            if (info) {
                sqlite3_bind_text16(info.get(), 1, e.name.utf16(), int(e.name.size() * 2), SQLITE_TRANSIENT);
                while (sqlite3_step(info.get()) == SQLITE_ROW)
                    columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 0)));
            }
        }
        TableReader reader(from, into, e.name, columns);
        const auto [lo, hi] = rowNumberBounds(from, e.name, schema);
        if (hi)
            t.highest = *hi;
        if (!columns.isEmpty() && reader.ready() && hi) {
            reader.read(lo.value_or(std::min<qint64>(1, *hi)), *hi);
            t.kept = reader.kept;
            t.unread = reader.exhausted() ? -1 : reader.unread;
        } else if (!columns.isEmpty()) {
            // A table without row numbers (or whose bounds cannot be read) is
            // taken whole or not at all.
            QStringList quotedColumns;
            QStringList marks;
            for (const QString& c : columns) {
                quotedColumns << Database::quoteIdentifier(c);
                marks << QStringLiteral("?");
            }
            Statement all(from, QStringLiteral("SELECT ") + quotedColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted);
            Statement ins(into, QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") + quotedColumns.join(QStringLiteral(", "))
                                    + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
            run(into, QStringLiteral("SAVEPOINT whole"), nullptr);
            int rc = SQLITE_ERROR;
            qint64 n = 0;
            if (all && ins)
                while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
                    for (int c = 0; c < int(columns.size()); ++c)
                        sqlite3_bind_value(ins.get(), c + 1, sqlite3_column_value(all.get(), c));
                    if (sqlite3_step(ins.get()) == SQLITE_DONE)
                        ++n;
                    sqlite3_reset(ins.get());
                }
            if (rc == SQLITE_DONE) {
                t.kept = n;
                t.unread = 0;
                run(into, QStringLiteral("RELEASE whole"), nullptr);
            } else {
                run(into, QStringLiteral("ROLLBACK TO whole"), nullptr);
                run(into, QStringLiteral("RELEASE whole"), nullptr);
            }
        }
        out.tables << t;
    }
    // The counters of AUTOINCREMENT tables never give out a number the damaged
    // file had given, a lost row's included.
    {
        Statement s(from, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
        if (s)
            while (sqlite3_step(s.get()) == SQLITE_ROW) {
                const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
                const qint64 seq = sqlite3_column_int64(s.get(), 1);
                Statement raise(into, QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND seq < ?2"));
                if (!raise)
                    break;
                sqlite3_bind_text16(raise.get(), 1, table.utf16(), int(table.size() * 2), SQLITE_TRANSIENT);
                sqlite3_bind_int64(raise.get(), 2, seq);
                sqlite3_step(raise.get());
            }
    }
    for (const SchemaEntry& e : schema) {
        if (e.type == QLatin1String("table") || isInternal(e.name) || e.sql.isEmpty())
            continue;
        if (!isCreateOf(e) || !run(into, e.sql, &why))
            return fail(e.name + QStringLiteral(": ") + why);
    }
    if (!run(into, QStringLiteral("COMMIT"), &why))
        return fail(why);
    sqlite3_close(from);
    from = nullptr;
    if (sqlite3_close(into) != SQLITE_OK) {
        into = nullptr;
        return fail(QStringLiteral("the new file could not be closed"));
    }
    out.done = true;
    return out;
}

} // namespace qv
