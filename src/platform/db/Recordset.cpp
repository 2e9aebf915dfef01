/*
 * Holds a table's rows as a list of rowids and reads their fields only when asked. Impl keeps a
 * RowSet shared with its clones, alongside its own position: pos, index and the rowid of the
 * current row. The RowSet holds the rowids in set order, a generation counter bumped when a row is
 * added or deleted, and whether the rowids happen to ascend. Calls that use the position first run
 * sync(), which compares the Impl's generation with the RowSet's and finds the current row again
 * when a clone changed the list. Field values come through rowAt(), which fetches a block of rows
 * at a time into a cache keyed by rowid and drops the cache when the connection's change count or
 * the file's data_version moves.
 */
#include "platform/db/Recordset.h"

#include "platform/db/JetErrors.h"
#include "platform/db/RecordsetImpl.h"

#include <QSqlField>

#include <algorithm>

namespace qv {

namespace {

// An ORDER BY list of column names (each perhaps in [] or "" and followed by ASC
// or DESC), checked against the table's columns and quoted.
QString checkedOrder(const QString& orderBy, const QList<Database::Column>& columns)
{
    // Each comma-separated item is matched case-blind to a column. With columns Call and Freq,
    // "[call] desc, Freq" becomes the quoted name Call plus " DESC", then the quoted name Freq. A
    // name that matches no column throws ItemNotFound, and an empty orderBy gives an empty string.
    QStringList items;
    for (QString part : orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        QString dir;
        // A direction counts only after a space, so a column named XDESC keeps its letters. The
        // direction is written as the literal " DESC" or " ASC", not the caller's spelling.
        for (const QString& d : {QStringLiteral(" DESC"), QStringLiteral(" ASC")}) {
            if (part.endsWith(d, Qt::CaseInsensitive)) {
                dir = d;
                part.chop(d.size());
                part = part.trimmed();
                break;
            }
        }
        // One pair of enclosing brackets or double quotes is removed; a single-character item is
        // left as written.
        if (part.size() >= 2
            && ((part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
                || (part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')))))
            part = part.mid(1, part.size() - 2);
        auto it = std::find_if(columns.begin(), columns.end(), [&](const Database::Column& c) {
            return c.name.compare(part, Qt::CaseInsensitive) == 0;
        });
        if (it == columns.end())
            throwJetError(JetError::ItemNotFound);
        items << Database::quoteIdentifier(it->name) + dir;
    }
    return items.join(QStringLiteral(", "));
}

} // namespace

// --- the state -------------------------------------------------------------

QString Recordset::Impl::selectList() const
{
    // The columns in table order, each quoted. rowAt puts rowid before them, so table column c is
    // result column c + 1.
    QStringList cols;
    for (const QString& n : names)
        cols << Database::quoteIdentifier(n);
    return cols.join(QStringLiteral(", "));
}

void Recordset::Impl::loadRows()
{
    // where is wrapped in parentheses, and ORDER BY always ends with rowid so rows that tie on the
    // order columns keep a fixed order. orderBy "Call DESC" sorts by Call descending, then by
    // rowid.
    QString sql = QStringLiteral("SELECT rowid FROM ") + Database::quoteIdentifier(table);
    if (!where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + where + QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY ") + (orderSql.isEmpty() ? QString() : orderSql + QStringLiteral(", "))
        + QStringLiteral("rowid");
    SqliteStatement st(db->handle(), sql);
    st.bind(binds);
    auto fresh = std::make_shared<RowSet>();
    while (st.step())
        fresh->rowids.push_back(st.int64(0));
    // ascending is true when there is no order, or when the order happens to follow rowid.
    // findByKey searches by key only when it is set.
    fresh->ascending = std::is_sorted(fresh->rowids.begin(), fresh->rowids.end());
    // A new RowSet replaces the shared one. Clones that held the old RowSet keep it, so rows they
    // add or delete from then on are not seen here.
    rows = std::move(fresh);
    generation = rows->generation;
    cache.clear();
    // An empty result leaves the set at EOF with index 0; otherwise the first row becomes current.
    if (rows->rowids.empty()) {
        pos = Pos::Eof;
        index = 0;
    } else {
        setRow(0);
    }
}

// Makes position i current and records its rowid, so sync() can find the row again if a clone
// shifts the list. i must lie within rowids.
void Recordset::Impl::setRow(qsizetype i)
{
    pos = Pos::Row;
    index = i;
    rowid = rows->rowids[size_t(i)];
    generation = rows->generation;
}

// Finds our row again after a clone added or deleted rows.
void Recordset::Impl::sync()
{
    if (generation == rows->generation)
        return;
    generation = rows->generation;
    // BOF needs no update; EOF moves its index to the new end of the list.
    if (pos != Pos::Row && pos != Pos::Deleted) {
        if (pos == Pos::Eof)
            index = size();
        return;
    }
    const auto& ids = rows->rowids;
    // A row still in the list gets its new index. A row that is gone, or one already marked
    // Deleted, leaves pos Deleted with index clamped to the size. Example: rowids 10, 20, 30 with
    // 20 current at index 1; a clone deletes 20, the list becomes 10, 30, and index 1 now names
    // 30.
    const auto it = std::find(ids.begin(), ids.end(), rowid);
    if (it != ids.end() && pos == Pos::Row) {
        index = qsizetype(it - ids.begin());
    } else {
        pos = Pos::Deleted;
        index = std::min(index, size());
    }
}

void Recordset::Impl::requireCurrent()
{
    sync();
    // Checked after sync(), so a row deleted through a clone raises RecordDeleted here instead of
    // reading a stale index.
    if (pos == Pos::Deleted)
        throwJetError(JetError::RecordDeleted);
    if (pos != Pos::Row)
        throwJetError(JetError::NoCurrentRecord);
}

const QVariantList& Recordset::Impl::currentRow()
{
    // While an edit is pending, the buffer is read instead of the table and no current record is
    // needed. After addNew() at EOF, the fields read back their defaults.
    if (mode != EditMode::None)
        return buffer;
    requireCurrent();
    return rowAt(index);
}

const QVariantList& Recordset::Impl::rowAt(qsizetype i)
{
    // Our own writes move total_changes; a commit through another connection (a
    // second window's database, another program) moves the file's data_version.
    if (!dataVersion)
        dataVersion = std::make_unique<SqliteStatement>(db->handle(), QStringLiteral("PRAGMA data_version"));
    qint64 version = 0;
    if (dataVersion->step())
        version = dataVersion->int64(0);
    dataVersion->reset();
    const qint64 stamp = db->totalChanges();
    if (stamp != cacheStamp || version != cacheVersion) {
        cache.clear();
        cacheStamp = stamp;
        cacheVersion = version;
    }
    // The cache is keyed by rowid, not by position, so entries stay right when rows before this
    // one are added or removed.
    const qint64 id = rows->rowids[size_t(i)];
    auto hit = cache.constFind(id);
    if (hit != cache.constEnd())
        return *hit;

    // Read the block of rows around this one in one statement.
    if (!fetch)
        fetch = std::make_unique<SqliteStatement>(
            db->handle(), QStringLiteral("SELECT rowid, ") + selectList() + QStringLiteral(" FROM ")
                              + Database::quoteIdentifier(table) + QStringLiteral(" WHERE rowid IN (")
                              + sqlPlaceholders(kFetchBlock) + QLatin1Char(')'));
    // The cache is emptied before it grows past four blocks, so at most five blocks are held at
    // once.
    if (cache.size() > 4 * kFetchBlock)
        cache.clear();
    // The block starts at i rounded down to a multiple of kFetchBlock: position 2*kFetchBlock+5
    // loads positions 2*kFetchBlock to 3*kFetchBlock-1. Slots past the end of the set are bound
    // NULL, which matches no rowid.
    const qsizetype start = i - i % kFetchBlock;
    for (int k = 0; k < kFetchBlock; ++k) {
        const qsizetype at = start + k;
        if (at < size())
            fetch->bindInt64(k + 1, rows->rowids[size_t(at)]);
        else
            fetch->bindNull(k + 1);
    }
    // The Single flags are looked up once per block instead of once per value.
    std::vector<bool> single(size_t(names.size()));
    for (int c = 0; c < names.size(); ++c)
        single[size_t(c)] = columns.at(c).isSingle();
    while (fetch->step()) { // a failing step resets the statement itself
        QVariantList values;
        values.reserve(names.size());
        for (int c = 0; c < names.size(); ++c) {
            QVariant v = fetch->value(c + 1);
            // A Single reads back as its float32, whether the file keeps the float's
            // shortest decimal (14.025) or its exact value (14.0249996185303).
            if (single[size_t(c)] && v.typeId() == QMetaType::Double)
                v = double(float(v.toDouble()));
            values << v;
        }
        // Each result row is cached under its rowid from result column 0; the field values start
        // at column 1.
        cache.insert(fetch->int64(0), values);
    }
    // Reset so the statement can be bound again for the next block.
    fetch->reset();
    hit = cache.constFind(id);
    if (hit == cache.constEnd()) // deleted behind our back
        throwJetError(JetError::RecordDeleted);
    return *hit;
}

void Recordset::Impl::discardEdit()
{
    // Drops a pending edit without writing anything. changed is emptied too, so isDirty() is false
    // afterwards.
    mode = EditMode::None;
    buffer.clear();
    changed.clear();
}

int Recordset::Impl::requireField(const QString& field) const
{
    // Case-blind like fieldIndex, but a missing name throws ItemNotFound instead of returning -1.
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    throwJetError(JetError::ItemNotFound);
}

// --- opening ---------------------------------------------------------------

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

std::unique_ptr<Recordset> Recordset::openTable(DatabasePtr db, const QString& table, const QString& orderBy)
{
    return openWhere(std::move(db), table, QString(), {}, orderBy);
}

std::unique_ptr<Recordset> Recordset::openWhere(DatabasePtr db, const QString& table, const QString& where,
                                                const QVariantList& binds, const QString& orderBy)
{
    std::unique_ptr<Recordset> rs(new Recordset);
    Impl& d = *rs->d;
    d.db = std::move(db);
    // checkedOrder runs before loadRows, so a bad column in orderBy throws before any row is
    // queried.
    d.table = d.db->tableName(table);
    d.columns = d.db->columns(d.table);
    for (const auto& c : d.columns)
        d.names << c.name;
    // where is kept as text and spliced into each query of this set, with binds bound to it every
    // time.
    d.where = where;
    d.binds = binds;
    d.orderSql = checkedOrder(orderBy, d.columns);
    d.loadRows();
    return rs;
}

std::unique_ptr<Recordset> Recordset::clone() const
{
    std::unique_ptr<Recordset> rs(new Recordset);
    Impl& c = *rs->d;
    // The clone copies the query and shares the same RowSet pointer, so rows added or deleted
    // through either are seen by both. It gets no cache, edit or noMatch, and starts at BOF with
    // index -1, or at EOF with index 0 when the set is empty.
    c.db = d->db;
    c.table = d->table;
    c.where = d->where;
    c.binds = d->binds;
    c.orderSql = d->orderSql;
    c.columns = d->columns;
    c.names = d->names;
    c.rows = d->rows;
    c.generation = c.rows->generation;
    c.pos = c.rows->rowids.empty() ? Impl::Pos::Eof : Impl::Pos::Bof;
    c.index = c.rows->rowids.empty() ? 0 : -1;
    return rs;
}

void Recordset::requery()
{
    // A pending edit is dropped and noMatch cleared before the rows are read again; the position
    // returns to the first row.
    d->discardEdit();
    d->noMatch = false;
    d->loadRows();
}

DatabasePtr Recordset::database() const { return d->db; }
QString Recordset::table() const { return d->table; }
QStringList Recordset::fieldNames() const { return d->names; }

int Recordset::fieldIndex(const QString& field) const
{
    for (int i = 0; i < d->names.size(); ++i)
        if (d->names.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// --- position --------------------------------------------------------------

bool Recordset::isBOF() const
{
    d->sync();
    // An empty set is both BOF and EOF, whatever pos says.
    return d->pos == Impl::Pos::Bof || d->rows->rowids.empty();
}

bool Recordset::isEOF() const
{
    d->sync();
    return d->pos == Impl::Pos::Eof || d->rows->rowids.empty();
}

bool Recordset::moveFirst()
{
    // The edit is dropped even when the set is empty and false is returned.
    d->discardEdit();
    d->sync();
    if (d->size() == 0)
        return false;
    d->setRow(0);
    return true;
}

bool Recordset::moveLast()
{
    d->discardEdit();
    d->sync();
    if (d->size() == 0)
        return false;
    d->setRow(d->size() - 1);
    return true;
}

bool Recordset::moveNext()
{
    d->discardEdit();
    d->sync();
    qsizetype next = 0;
    // From BOF the first row follows. After a deletion, index already names the row that followed
    // the deleted one, so it is not advanced.
    switch (d->pos) {
    case Impl::Pos::Eof:
        throwJetError(JetError::NoCurrentRecord);
    case Impl::Pos::Bof:
        next = 0;
        break;
    case Impl::Pos::Row:
        next = d->index + 1;
        break;
    case Impl::Pos::Deleted:
        next = d->index;
        break;
    }
    // Past the end the set goes to EOF with index equal to the size, the value sync() keeps for
    // EOF.
    if (next >= d->size()) {
        d->pos = Impl::Pos::Eof;
        d->index = d->size();
        return false;
    }
    d->setRow(next);
    return true;
}

bool Recordset::movePrevious()
{
    d->discardEdit();
    d->sync();
    qsizetype prev = 0;
    switch (d->pos) {
    case Impl::Pos::Bof:
        throwJetError(JetError::NoCurrentRecord);
    case Impl::Pos::Eof:
        // From EOF the last row comes back. After a deletion, index - 1 is the row before the
        // deleted one.
        prev = d->size() - 1;
        break;
    case Impl::Pos::Row:
    case Impl::Pos::Deleted:
        prev = d->index - 1;
        break;
    }
    // Before the first row the set goes to BOF with index -1, the same state a clone starts in.
    if (prev < 0) {
        d->pos = Impl::Pos::Bof;
        d->index = -1;
        return false;
    }
    d->setRow(prev);
    return true;
}

int Recordset::recordCount() const
{
    return int(d->size());
}

int Recordset::absolutePosition() const
{
    d->sync();
    // Only a current row has a position; BOF, EOF and a deleted row give -1.
    return d->pos == Impl::Pos::Row ? int(d->index) : -1;
}

bool Recordset::setAbsolutePosition(int position)
{
    d->sync();
    // Out of range returns false and leaves a pending edit in place; the edit is dropped only when
    // the move happens.
    if (position < 0 || position >= d->size())
        return false;
    d->discardEdit();
    d->setRow(position);
    return true;
}

QVariant Recordset::bookmark() const
{
    // The bookmark is the rowid, so it stays valid while rows are added or removed around it.
    d->requireCurrent();
    return d->rowid;
}

bool Recordset::setBookmark(const QVariant& bookmark)
{
    bool ok = false;
    // A bookmark that does not convert to an integer, or a rowid not in this set, returns false
    // without moving or dropping an edit. The search is linear over the set.
    const qint64 id = bookmark.toLongLong(&ok);
    if (!ok)
        return false;
    d->sync();
    const auto& ids = d->rows->rowids;
    const auto it = std::find(ids.begin(), ids.end(), id);
    if (it == ids.end())
        return false;
    d->discardEdit();
    d->setRow(qsizetype(it - ids.begin()));
    return true;
}

QVariantList Recordset::rowAt(int position) const
{
    d->sync();
    if (position < 0 || position >= d->size())
        throwJetError(JetError::NoCurrentRecord);
    // A copy is returned, since Impl::rowAt refers into a cache that the next read may clear.
    return d->rowAt(position);
}

QVariantList Recordset::columnValues(int index) const
{
    d->sync();
    if (index < 0 || index >= d->names.size())
        throwJetError(JetError::ItemNotFound);
    // One statement reads the column for every row that matches where, in SQLite's order, and a
    // hash by rowid lays the values out in the set's order. A rowid the query no longer returns
    // gets an invalid QVariant, and matching rows not in the set are left out.
    QString sql = QStringLiteral("SELECT rowid, ") + Database::quoteIdentifier(d->names.at(index)) + QStringLiteral(" FROM ")
        + Database::quoteIdentifier(d->table);
    if (!d->where.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE (") + d->where + QLatin1Char(')');
    SqliteStatement st(d->db->handle(), sql);
    st.bind(d->binds);
    const bool single = d->columns.at(index).isSingle();
    QHash<qint64, QVariant> byRow;
    byRow.reserve(d->size());
    while (st.step()) {
        QVariant v = st.value(1);
        // As rowAt reads a Single: its float32.
        if (single && v.typeId() == QMetaType::Double)
            v = double(float(v.toDouble()));
        byRow.insert(st.int64(0), v);
    }
    QVariantList out;
    out.reserve(d->size());
    for (const qint64 id : d->rows->rowids)
        out << byRow.value(id);
    return out;
}

QVariant Recordset::lastModified() const
{
    return d->lastModified;
}

} // namespace qv
