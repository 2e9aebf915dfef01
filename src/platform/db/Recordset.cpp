#include "platform/db/Recordset.h"

#include "platform/db/JetErrors.h"
#include "platform/db/RecordsetImpl.h"

#include <QSqlField>

#include <algorithm>
#include <unordered_set>

namespace qv {

namespace {

QString placeholders(qsizetype n)
{
    QString s;
    s.reserve(n * 2);
    for (qsizetype i = 0; i < n; ++i)
        s += i ? QStringLiteral(",?") : QStringLiteral("?");
    return s;
}

// An ORDER BY list of column names (each perhaps in [] or "" and followed by ASC
// or DESC), checked against the table's columns and quoted.
QString checkedOrder(const QString& orderBy, const QList<Database::Column>& columns)
{
    QStringList items;
    for (QString part : orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        QString dir;
        for (const QString& d : {QStringLiteral(" DESC"), QStringLiteral(" ASC")}) {
            if (part.endsWith(d, Qt::CaseInsensitive)) {
                dir = d;
                part.chop(d.size());
                part = part.trimmed();
                break;
            }
        }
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
    QStringList cols;
    for (const QString& n : names)
        cols << Database::quoteIdentifier(n);
    return cols.join(QStringLiteral(", "));
}

void Recordset::Impl::loadRows()
{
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
    fresh->ascending = std::is_sorted(fresh->rowids.begin(), fresh->rowids.end());
    rows = std::move(fresh);
    generation = rows->generation;
    cache.clear();
    if (rows->rowids.empty()) {
        pos = Pos::Eof;
        index = 0;
    } else {
        setRow(0);
    }
}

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
    if (pos != Pos::Row && pos != Pos::Deleted) {
        if (pos == Pos::Eof)
            index = size();
        return;
    }
    const auto& ids = rows->rowids;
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
    if (pos == Pos::Deleted)
        throwJetError(JetError::RecordDeleted);
    if (pos != Pos::Row)
        throwJetError(JetError::NoCurrentRecord);
}

const QVariantList& Recordset::Impl::currentRow()
{
    if (mode != EditMode::None)
        return buffer;
    requireCurrent();
    return rowAt(index);
}

const QVariantList& Recordset::Impl::rowAt(qsizetype i)
{
    const qint64 stamp = db->totalChanges();
    if (stamp != cacheStamp) {
        cache.clear();
        cacheStamp = stamp;
    }
    const qint64 id = rows->rowids[size_t(i)];
    auto hit = cache.constFind(id);
    if (hit != cache.constEnd())
        return *hit;

    // Read the block of rows around this one in one statement.
    if (!fetch)
        fetch = std::make_unique<SqliteStatement>(
            db->handle(), QStringLiteral("SELECT rowid, ") + selectList() + QStringLiteral(" FROM ")
                              + Database::quoteIdentifier(table) + QStringLiteral(" WHERE rowid IN (")
                              + placeholders(kFetchBlock) + QLatin1Char(')'));
    if (cache.size() > 4 * kFetchBlock)
        cache.clear();
    const qsizetype start = i - i % kFetchBlock;
    for (int k = 0; k < kFetchBlock; ++k) {
        const qsizetype at = start + k;
        if (at < size())
            fetch->bindInt64(k + 1, rows->rowids[size_t(at)]);
        else
            fetch->bindNull(k + 1);
    }
    while (fetch->step()) { // a failing step resets the statement itself
        QVariantList values;
        values.reserve(names.size());
        for (int c = 0; c < names.size(); ++c)
            values << fetch->value(c + 1);
        cache.insert(fetch->int64(0), values);
    }
    fetch->reset();
    hit = cache.constFind(id);
    if (hit == cache.constEnd()) // deleted behind our back
        throwJetError(JetError::RecordDeleted);
    return *hit;
}

void Recordset::Impl::discardEdit()
{
    mode = EditMode::None;
    buffer.clear();
    changed.clear();
}

int Recordset::Impl::requireField(const QString& field) const
{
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
    d.table = d.db->tableName(table);
    d.columns = d.db->columns(d.table);
    for (const auto& c : d.columns)
        d.names << c.name;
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
    return d->pos == Impl::Pos::Bof || d->rows->rowids.empty();
}

bool Recordset::isEOF() const
{
    d->sync();
    return d->pos == Impl::Pos::Eof || d->rows->rowids.empty();
}

bool Recordset::moveFirst()
{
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
        prev = d->size() - 1;
        break;
    case Impl::Pos::Row:
    case Impl::Pos::Deleted:
        prev = d->index - 1;
        break;
    }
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
    return d->pos == Impl::Pos::Row ? int(d->index) : -1;
}

bool Recordset::setAbsolutePosition(int position)
{
    d->sync();
    if (position < 0 || position >= d->size())
        return false;
    d->discardEdit();
    d->setRow(position);
    return true;
}

QVariant Recordset::bookmark() const
{
    d->requireCurrent();
    return d->rowid;
}

bool Recordset::setBookmark(const QVariant& bookmark)
{
    bool ok = false;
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
    return d->rowAt(position);
}

QVariant Recordset::lastModified() const
{
    return d->lastModified;
}

// --- finding ---------------------------------------------------------------

// Walks the set from start in chunks, asking SQLite which keys of each chunk
// meet the criterion; the cost follows the distance to the match, not the size.
// When the set is a whole table in key order, SQLite walks the table's own key
// from the start row and stops at the first match. Rows the set does not hold
// (added by other code since it was opened) are stepped over; after a few of
// them the chunked search takes over. nullopt: use the chunked search.
std::optional<qsizetype> Recordset::Impl::findByKey(qsizetype start, Direction dir, const QString& criterion,
                                                    const QVariantList& binds)
{
    const auto& ids = rows->rowids;
    const qsizetype n = qsizetype(ids.size());
    if (!rows->ascending || !where.trimmed().isEmpty())
        return std::nullopt;
    if (dir == Direction::Forward ? start >= n : start < 0)
        return qsizetype(-1);
    const bool forward = dir == Direction::Forward;
    SqliteStatement st(db->handle(), QStringLiteral("SELECT rowid FROM ") + Database::quoteIdentifier(table)
                                         + QStringLiteral(" WHERE (") + criterion + QStringLiteral(") AND rowid ")
                                         + (forward ? QStringLiteral(">= ?") : QStringLiteral("<= ?"))
                                         + QStringLiteral(" ORDER BY rowid ")
                                         + (forward ? QStringLiteral("ASC") : QStringLiteral("DESC"))
                                         + QStringLiteral(" LIMIT 1"));
    st.bind(binds);
    const int keyParam = int(binds.size()) + 1;
    qint64 from = ids[size_t(start)];
    for (int strays = 0; strays < 16; ++strays) {
        st.reset();
        st.bindInt64(keyParam, from);
        if (!st.step())
            return qsizetype(-1);
        const qint64 id = st.int64(0);
        const auto it = std::lower_bound(ids.begin(), ids.end(), id);
        if (it != ids.end() && *it == id)
            return qsizetype(it - ids.begin());
        from = forward ? id + 1 : id - 1;
    }
    return std::nullopt;
}

qsizetype Recordset::Impl::findFrom(qsizetype start, Direction dir, const QString& criterion,
                                   const QVariantList& binds)
{
    if (const auto byKey = findByKey(start, dir, criterion, binds))
        return *byKey;
    Impl& d = *this;
    const auto& ids = d.rows->rowids;
    const qsizetype n = qsizetype(ids.size());
    qsizetype chunk = 128;
    qsizetype at = start;
    const QString head = QStringLiteral("SELECT rowid FROM ") + Database::quoteIdentifier(d.table)
        + QStringLiteral(" WHERE (") + criterion + QStringLiteral(") AND rowid IN (");
    while (dir == Direction::Forward ? at < n : at >= 0) {
        const qsizetype lo = dir == Direction::Forward ? at : std::max<qsizetype>(0, at - chunk + 1);
        const qsizetype hi = dir == Direction::Forward ? std::min(n, at + chunk) : at + 1; // [lo, hi)
        SqliteStatement st(d.db->handle(), head + placeholders(hi - lo) + QLatin1Char(')'));
        st.bind(binds);
        const int first = int(binds.size()) + 1;
        for (qsizetype i = lo; i < hi; ++i)
            st.bindInt64(first + int(i - lo), ids[size_t(i)]);
        std::unordered_set<qint64> hits;
        while (st.step())
            hits.insert(st.int64(0));
        if (!hits.empty()) {
            if (dir == Direction::Forward) {
                for (qsizetype i = lo; i < hi; ++i)
                    if (hits.count(ids[size_t(i)]))
                        return i;
            } else {
                for (qsizetype i = hi - 1; i >= lo; --i)
                    if (hits.count(ids[size_t(i)]))
                        return i;
            }
        }
        at = dir == Direction::Forward ? hi : lo - 1;
        chunk = std::min<qsizetype>(chunk * 2, 8192);
    }
    return -1;
}

bool Recordset::Impl::finishFind(qsizetype found)
{
    noMatch = found < 0;
    if (found >= 0)
        setRow(found);
    return found >= 0;
}

bool Recordset::findFirst(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    return d->finishFind(d->findFrom(0, Impl::Direction::Forward, criterion, binds));
}

bool Recordset::findLast(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    return d->finishFind(d->findFrom(d->size() - 1, Impl::Direction::Backward, criterion, binds));
}

bool Recordset::findNext(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    qsizetype start = d->size();
    switch (d->pos) {
    case Impl::Pos::Bof: start = 0; break;
    case Impl::Pos::Row: start = d->index + 1; break;
    case Impl::Pos::Deleted: start = d->index; break;
    case Impl::Pos::Eof: break;
    }
    return d->finishFind(d->findFrom(start, Impl::Direction::Forward, criterion, binds));
}

bool Recordset::findPrevious(const QString& criterion, const QVariantList& binds)
{
    d->discardEdit();
    d->sync();
    qsizetype start = -1;
    switch (d->pos) {
    case Impl::Pos::Eof: start = d->size() - 1; break;
    case Impl::Pos::Row:
    case Impl::Pos::Deleted: start = d->index - 1; break;
    case Impl::Pos::Bof: break;
    }
    return d->finishFind(d->findFrom(start, Impl::Direction::Backward, criterion, binds));
}

bool Recordset::noMatch() const
{
    return d->noMatch;
}

} // namespace qv
