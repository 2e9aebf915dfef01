/*
 * Holds the rows of one search as a Qt table model. run or runJet fetch the whole result through a
 * ReadOnlyQuery opened lazily on databaseName_ and swap it in within a model reset. Any failure
 * drops the connection, empties the set and rethrows. setStoredValue and sortByField change only
 * the held rows and signal the views.
 */
#include "mainwindow/SearchSet.h"

#include "platform/QvError.h"
#include "platform/db/JetErrors.h"
#include "platform/db/ReadOnlyQuery.h"

#include <algorithm>

namespace qv {

SearchSet::SearchSet(QObject* parent) : QAbstractTableModel(parent) {}

SearchSet::~SearchSet() = default;

void SearchSet::setDatabaseName(const QString& path)
{
    // A different file drops the open connection so that connection() reopens on the new one; the
    // same path keeps it.
    if (path != databaseName_)
        query_.reset();
    databaseName_ = path;
}

ReadOnlyQuery& SearchSet::connection()
{
    // With no file named, an error is raised as FileNotFound before any connection is attempted.
    if (databaseName_.isEmpty())
        throwJetError(JetError::FileNotFound, databaseName_);
    if (!query_)
        query_ = std::make_unique<ReadOnlyQuery>(databaseName_);
    return *query_;
}

void SearchSet::take(QueryRows&& rows)
{
    beginResetModel();
    fields_ = std::move(rows.fields);
    rows_ = std::move(rows.rows);
    endResetModel();
}

void SearchSet::run(const LogQuery& query)
{
    try {
        // take runs only after the query has returned every row, so a failing query never
        // half-fills the model.
        take(connection().run(query.sql, query.binds));
    } catch (...) {
        // The connection is discarded so the next search opens a fresh one. The set is emptied
        // before the exception reaches the caller.
        query_.reset();
        clear();
        throw;
    }
}

void SearchSet::runJet(const QString& jetSql)
{
    try {
        take(connection().runJet(jetSql));
    } catch (...) {
        query_.reset();
        clear();
        throw;
    }
}

void SearchSet::clear()
{
    beginResetModel();
    fields_.clear();
    rows_.clear();
    endResetModel();
}

int SearchSet::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SearchSet::value(int row, int column) const
{
    // An out-of-range index returns an invalid QVariant. value(row, field) relies on this when
    // fieldIndex gives -1.
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= fields_.size())
        return {};
    return rows_[size_t(row)].value(column);
}

QVariant SearchSet::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

void SearchSet::setStoredValue(int row, int column, const QVariant& v)
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= fields_.size())
        return;
    // Only the held copy changes, and views are told about that one cell.
    rows_[size_t(row)][column] = v;
    Q_EMIT dataChanged(index(row, column), index(row, column));
}

int compareStored(const QVariant& a, const QVariant& b)
{
    // Null or invalid sorts lowest, so null against 5 gives -1. Two numbers compare as doubles, so
    // 10 against 9.5 gives 1. A number always precedes text.
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const bool anum = a.typeId() == QMetaType::LongLong || a.typeId() == QMetaType::Double;
    const bool bnum = b.typeId() == QMetaType::LongLong || b.typeId() == QMetaType::Double;
    if (anum && bnum) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (anum != bnum)
        return anum ? -1 : 1;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

void SearchSet::sortByField(const QString& field)
{
    const int c = fieldIndex(field);
    if (c < 0)
        return;
    const int date = fieldIndex(QStringLiteral("Date"));
    beginResetModel();
    // A stable sort keeps the fetched order among rows equal in both the field and Date, and among
    // ties when there is no Date column.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const QVariantList& x, const QVariantList& y) {
        const int r = compareStored(x.value(c), y.value(c));
        if (r != 0 || date < 0)
            return r < 0;
        return compareStored(x.value(date), y.value(date)) < 0;
    });
    endResetModel();
}

int SearchSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int SearchSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(fields_.size()); }

QVariant SearchSet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return value(index.row(), index.column());
}

QVariant SearchSet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return fields_.value(section);
    // Rows are numbered from 1 in the vertical header.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return section + 1;
    return {};
}

} // namespace qv
