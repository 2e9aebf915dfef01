#pragma once

// The state behind Recordset, shared by its moving/finding and editing halves.

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteStatement.h"

#include <QHash>

#include <memory>
#include <optional>
#include <vector>

namespace qv {

// "?,?,...,?" for n values.
inline QString sqlPlaceholders(qsizetype n)
{
    QString s;
    s.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// The keys of a set, shared by a recordset and its clones. generation moves on
// every add or delete so each holder can find its row again.
struct RowSet {
    std::vector<qint64> rowids;
    quint64 generation = 0;
    bool ascending = false; // rowids in rising order: finds can walk the table's own key
};

struct Recordset::Impl {
    DatabasePtr db; // first: outlives the statements below
    QString table;  // stored spelling
    QString where;
    QVariantList binds;
    QString orderSql; // checked and quoted
    QList<Database::Column> columns;
    QStringList names;

    std::shared_ptr<RowSet> rows;

    enum class Pos { Bof, Row, Eof, Deleted };
    Pos pos = Pos::Bof;
    qsizetype index = -1; // for Row: the row; for Deleted: the slot of the row after it
    qint64 rowid = 0;
    quint64 generation = 0;
    bool noMatch = false;

    EditMode mode = EditMode::None;
    QVariantList buffer;
    std::vector<bool> changed;
    QVariant lastModified;

    // Rows read lately, keyed by rowid; dropped when the connection changed anything.
    QHash<qint64, QVariantList> cache;
    qint64 cacheStamp = -1;
    qint64 cacheVersion = -1;
    std::unique_ptr<SqliteStatement> fetch;
    std::unique_ptr<SqliteStatement> dataVersion;

    static constexpr int kFetchBlock = 64;

    void loadRows();
    void sync();
    void setRow(qsizetype i);
    qsizetype size() const { return qsizetype(rows->rowids.size()); }
    const QVariantList& currentRow();
    const QVariantList& rowAt(qsizetype i);
    void requireCurrent();
    void discardEdit();
    int requireField(const QString& field) const;
    QString selectList() const;

    enum class Direction { Forward, Backward };
    qsizetype findFrom(qsizetype start, Direction dir, const QString& criterion, const QVariantList& binds);
    std::optional<qsizetype> findByKey(qsizetype start, Direction dir, const QString& criterion,
                                       const QVariantList& binds);
    bool finishFind(qsizetype found);
};

} // namespace qv
