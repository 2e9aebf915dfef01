/*
 * A table model for an award grid that holds the rows of one SELECT in memory and writes each edit
 * straight to the table by rowid. The query's first column is kept in each row but not shown, so
 * shown column c is stored at c + 1. An optional new-row line below the rows collects typed values
 * in newRow_ until submitNewRow inserts them. Check, display and background hooks and the
 * storedNames_ map let the window shape what is stored and shown; errors are reported through the
 * dataError signal, not raised.
 */
#include "awards/AwardGridModel.h"

#include "platform/QvError.h"
#include "platform/db/JetErrors.h"

#include <QColor>
#include <QSqlQuery>
#include <QSqlRecord>

namespace qv {

AwardGridModel::AwardGridModel(QString table, QObject* parent) : QAbstractTableModel(parent), table_(std::move(table)) {}

void AwardGridModel::load(const DatabasePtr& db, const QString& sql, const QVariantList& binds)
{
    // The query and the column list are read before the reset starts; if either raises, the model
    // keeps its old rows and query.
    QSqlQuery q = db->exec(sql, binds);
    QStringList fields;
    const QSqlRecord rec = q.record();
    // Field names start at 1 because column 0 is hidden.
    for (int i = 1; i < rec.count(); ++i)
        fields << rec.fieldName(i);
    QVector<QVariantList> rows;
    while (q.next()) {
        QVariantList r;
        r.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            r << q.value(i);
        rows.append(r);
    }
    QList<Database::Column> columns = db->columns(db->tableName(table_));
    beginResetModel();
    newRow_.clear();
    columns_ = std::move(columns);
    db_ = db;
    sql_ = sql;
    binds_ = binds;
    fields_ = fields;
    rows_ = std::move(rows);
    endResetModel();
}

void AwardGridModel::reload()
{
    if (db_)
        load(db_, sql_, binds_);
}

void AwardGridModel::clear()
{
    beginResetModel();
    rows_.clear();
    newRow_.clear();
    endResetModel();
}

int AwardGridModel::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void AwardGridModel::deleteRow(int row)
{
    // The new-row line is not in the table; deleting it only discards the values typed into it.
    if (isNewRowLine(row)) {
        dropNewRow();
        return;
    }
    if (!db_ || row < 0 || row >= rows_.size())
        return;
    // The table row is deleted first; if the DELETE raises, the row stays on screen.
    db_->exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(table_)), {rowId(row)});
    beginRemoveRows({}, row, row);
    rows_.remove(row);
    endRemoveRows();
}

void AwardGridModel::setNewRowLine(bool on)
{
    beginResetModel();
    newRowLine_ = on;
    newRow_.clear();
    endResetModel();
}

QVariant AwardGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const QVariant v = isNewRowLine(index.row()) ? newRow_.value(index.column()) : value(index.row(), index.column());
    const QString field = fields_.value(index.column());
    const bool yesNo = field.compare(QStringLiteral("Confirmed"), Qt::CaseInsensitive) == 0
        || field.compare(QStringLiteral("eConfirmed"), Qt::CaseInsensitive) == 0;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // Confirmed and eConfirmed show Yes or No for any non-null value; null stays empty.
        if (yesNo && !v.isNull())
            return v.toInt() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        // Dates show only their first ten characters, dropping any time part.
        if (field.compare(QStringLiteral("Date"), Qt::CaseInsensitive) == 0)
            return v.toString().left(10);
        if (role == Qt::DisplayRole && dashedRefs_ && field.compare(QStringLiteral("REF"), Qt::CaseInsensitive) == 0) {
            const QString ref = v.toString();
            // Only for display: a five-character reference opening with two letters, such as
            // "AB123", shows as "AB-123", while editing still sees the stored text.
            if (ref.size() == 5 && ref.at(0).isLetter() && ref.at(1).isLetter())
                return QString(ref.left(2) + QLatin1Char('-') + ref.mid(2));
        }
        if (role == Qt::DisplayRole && display_)
            return display_(field, v);
        return v;
    }
    if (role == Qt::BackgroundRole && background_.isValid())
        return background_;
    return {};
}

QVariant AwardGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::DisplayRole && o == Qt::Horizontal)
        return fields_.value(section);
    if (role == Qt::DisplayRole && o == Qt::Vertical && isNewRowLine(section))
        return QStringLiteral("*");
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags AwardGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

bool AwardGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !db_)
        return false;
    const int col = index.column();
    const bool newRow = isNewRowLine(index.row());
    // The old value is read from the cache at col + 1 because of the hidden first column.
    const QVariant old = newRow ? newRow_.value(col) : rows_[index.row()][col + 1];
    // The check hook returns either the value to store or the old one, so refused text writes the
    // old value back.
    const QVariant stored = check_ ? check_(col, value.toString(), old) : value;
    try {
        if (newRow) {
            // New-row values are checked against the declared column now, so a bad value is
            // refused at typing rather than at insert.
            const QVariant v = checked(fields_.at(col), stored);
            if (newRow_.size() < fields_.size())
                newRow_.resize(fields_.size());
            newRow_[col] = v;
            Q_EMIT dataChanged(index, index);
        } else {
            write(index.row(), col, stored);
        }
    } catch (const QvError& e) {
        const int n = int(e.number());
        // These three errors are reported as 6147, which gridErrorMessage turns into a message and
        // a cleared cell; other numbers pass unchanged.
        const bool tooLongOrWrongType = n == JetError::FieldTooSmall || n == JetError::ConversionError
            || n == JetError::DataTypeMismatch;
        Q_EMIT dataError(tooLongOrWrongType ? 6147 : n, e.description(), index);
        return false;
    }
    return true;
}

void AwardGridModel::clearCell(const QModelIndex& index)
{
    if (!index.isValid() || !db_)
        return;
    if (isNewRowLine(index.row())) {
        if (index.column() < newRow_.size())
            newRow_[index.column()] = QVariant();
        Q_EMIT dataChanged(index, index);
        return;
    }
    // Writing a null goes through the same check and UPDATE as an edit, so a column that refuses
    // null raises here.
    write(index.row(), index.column(), QVariant());
}

QString AwardGridModel::storedField(const QString& field) const
{
    // Keys are lower case, so a shown name maps to its stored name whatever its case; an unmapped
    // name is stored as shown.
    return storedNames_.value(field.toLower(), field);
}

QVariant AwardGridModel::checked(const QString& shown, const QVariant& value) const
{
    const QString field = storedField(shown);
    // Checked as the field is declared (width, number, date) before anything is written.
    QVariant v = Database::toStorage(value);
    for (const Database::Column& c : columns_)
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return Database::storageValue(c, v);
    return v;
}

void AwardGridModel::dropNewRow()
{
    newRow_.clear();
    if (newRowLine_ && db_) {
        // The new-row line sits at row index rows_.size(), just below the last row.
        const QModelIndex first = index(int(rows_.size()), 0);
        const QModelIndex last = index(int(rows_.size()), columnCount() - 1);
        Q_EMIT dataChanged(first, last);
    }
}

bool AwardGridModel::submitNewRow()
{
    if (!newRowLine_ || !db_)
        return true;
    QStringList cols;
    QVariantList binds;
    // Only cells that were given a value become columns, so the table's defaults fill the rest.
    for (int i = 0; i < newRow_.size() && i < fields_.size(); ++i)
        if (newRow_.at(i).isValid()) {
            cols << Database::quoteIdentifier(storedField(fields_.at(i)));
            binds << newRow_.at(i);
        }
    // A new-row line with nothing typed in it inserts nothing and counts as success.
    if (cols.isEmpty()) {
        dropNewRow();
        return true;
    }
    qint64 rowid = 0;
    try {
        // One placeholder per column: three columns give "?, ?, ?".
        db_->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                      .arg(Database::quoteIdentifier(table_), cols.join(QStringLiteral(", ")),
                           QStringLiteral(", ?").repeated(int(cols.size()) - 1)),
                  binds);
        rowid = db_->lastInsertRowId();
    } catch (const QvError& e) {
        // On failure the typed values stay in the new-row line and the raw error number is
        // reported, without the 6147 mapping of setData.
        Q_EMIT dataError(int(e.number()), e.description(), index(int(rows_.size()), 0));
        return false;
    }
    // The record as the table now holds it (defaults included); the new-row
    // line moves below it.
    QVariantList record{rowid};
    QSqlQuery q = db_->exec(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Database::quoteIdentifier(table_)),
                            {rowid});
    const bool read = q.next();
    // When the row cannot be read back, the typed values are used instead; the rowid always leads
    // the record like a loaded row.
    for (int i = 0; i < fields_.size(); ++i)
        record << (read ? q.value(storedField(fields_.at(i))) : newRow_.value(i));
    const int at = int(rows_.size());
    newRow_.clear();
    beginInsertRows({}, at, at);
    rows_.append(record);
    endInsertRows();
    // The new-row line has moved to at + 1 and is now empty, so it is repainted.
    Q_EMIT dataChanged(index(at + 1, 0), index(at + 1, columnCount() - 1));
    return true;
}

void AwardGridModel::write(int row, int column, const QVariant& stored)
{
    const QString field = fields_.at(column);
    // The cache gets the checked value, the same one the UPDATE stores.
    const QVariant v = checked(field, stored);
    db_->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(Database::quoteIdentifier(table_), Database::quoteIdentifier(storedField(field))),
              {v, rowId(row)});
    // The cache is updated only after the UPDATE succeeds, so a raising write leaves the shown
    // value as it was.
    rows_[row][column + 1] = v;
    const QModelIndex at = index(row, column);
    Q_EMIT dataChanged(at, at);
}

} // namespace qv
