/*
 * Table model over UserCallsigns of one opened working copy. load opens the file, reads the column
 * names and fills rows_ through reload. Each cached row keeps its rowid, so setData and
 * deleteRecord address the record directly. An edit passes checkExceptionCell first, is converted
 * to its column's storage form and written with an UPDATE, and the cached row changes only after
 * that write returns. release drops the rows and the connection. setData and deleteRecord do
 * nothing until a load has set db_.
 */
#include "callsign/ui/ExceptionEditorModel.h"

#include "callsign/release/ExceptionCellRules.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace qv {

namespace {
const QString kTable = QStringLiteral("UserCallsigns");
}

ExceptionEditorModel::ExceptionEditorModel(QObject* parent) : QAbstractTableModel(parent) {}

ExceptionEditorModel::~ExceptionEditorModel() = default;

void ExceptionEditorModel::load(const QString& workingCopy, const QString& pattern)
{
    // The file is opened and its columns read before the reset begins, so a file that cannot be
    // opened throws while the old rows are still shown.
    auto db = Database::open(workingCopy);
    const QStringList columns = db->columnNames(db->tableName(kTable));
    beginResetModel();
    db_ = db;
    columns_ = columns;
    // An empty or blank pattern becomes "*", which matches every PX.
    pattern_ = pattern.trimmed().isEmpty() ? QStringLiteral("*") : pattern.trimmed();
    rows_.clear();
    try {
        // If reading fails, the grid is left empty and the reset is still ended so the view stays
        // consistent; the error goes on to the caller with db_ already set.
        reload();
    } catch (const QvError&) {
        rows_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void ExceptionEditorModel::reload()
{
    QStringList quoted;
    for (const QString& c : columns_)
        quoted << Database::quoteIdentifier(c);
    // The pattern is bound, not pasted into the SQL. rowid is query column 0, so field i of a row
    // is query column i+1.
    QSqlQuery q = db_->exec(QStringLiteral("SELECT rowid, ") + quoted.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                + Database::quoteIdentifier(db_->tableName(kTable))
                                + QStringLiteral(" WHERE jet_like(PX, ?) ORDER BY PX, \"Date\""),
                            {pattern_});
    while (q.next()) {
        Row r;
        r.rowid = q.value(0).toLongLong();
        for (int i = 0; i < columns_.size(); ++i)
            r.values << q.value(i + 1);
        rows_.push_back(std::move(r));
    }
}

void ExceptionEditorModel::release()
{
    beginResetModel();
    rows_.clear();
    columns_.clear();
    db_.reset();
    endResetModel();
}

bool ExceptionEditorModel::isLoaded() const
{
    return db_ != nullptr;
}

int ExceptionEditorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ExceptionEditorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ExceptionEditorModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A column past the row's values gives a null QVariant, shown as empty.
    const QVariant& v = rows_[size_t(index.row())].values.value(index.column());
    // A NULL field shows as an empty string; display and edit both get the value as text.
    return v.isNull() ? QString() : v.toString();
}

QVariant ExceptionEditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return columns_.value(section);
    return {};
}

Qt::ItemFlags ExceptionEditorModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is editable; what a value may be is decided in setData by the field's rule.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool ExceptionEditorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!db_ || role != Qt::EditRole || !index.isValid() || index.row() >= int(rows_.size()))
        return false;
    Row& row = rows_[size_t(index.row())];
    const QString field = columns_.value(index.column());
    const ExceptionCellEdit edit = checkExceptionCell(field, value.toString());
    // restore means the rule refuses the value. The view is told the cell changed so it redraws
    // the stored value, and nothing is written.
    if (edit.restore) {
        Q_EMIT dataChanged(index, index);
        return false;
    }
    try {
        const QList<Database::Column> columns = db_->columns(db_->tableName(kTable));
        QVariant stored;
        for (const Database::Column& c : columns)
            if (c.name == field)
                stored = Database::storageValue(c, edit.value);
        QString sql = QStringLiteral("UPDATE ") + Database::quoteIdentifier(db_->tableName(kTable)) + QStringLiteral(" SET ")
            + Database::quoteIdentifier(field) + QStringLiteral(" = ?");
        QVariantList binds{stored};
        int plen = -1;
        // The PLen column is found by name in any case; when several match, the last one is used.
        for (int i = 0; i < columns_.size(); ++i)
            if (columns_.at(i).compare(QLatin1String("PLen"), Qt::CaseInsensitive) == 0)
                plen = i;
        // When the rule says the value sets a length, PLen is written in the same UPDATE as the
        // new text's length: a new value "VP8ABC" stores 6.
        if (edit.setsLength && plen >= 0) {
            sql += QStringLiteral(", ") + Database::quoteIdentifier(columns_.at(plen)) + QStringLiteral(" = ?");
            binds << edit.value.toString().size();
        }
        sql += QStringLiteral(" WHERE rowid = ?");
        binds << row.rowid;
        db_->exec(sql, binds);
        // The cache changes only after exec has returned, so a failed UPDATE leaves the row as it
        // was.
        row.values[index.column()] = stored;
        if (edit.setsLength && plen >= 0) {
            row.values[plen] = edit.value.toString().size();
            Q_EMIT dataChanged(this->index(index.row(), plen), this->index(index.row(), plen));
        }
        Q_EMIT dataChanged(index, index);
        return true;
    } catch (const QvError& e) {
        // Emitted so the view drops the typed text and redraws the old cached value.
        Q_EMIT dataChanged(index, index);
        Q_EMIT storeFailed(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("  ") + e.description());
        return false;
    }
}

bool ExceptionEditorModel::deleteRecord(int row)
{
    if (!db_ || row < 0 || row >= int(rows_.size()))
        return false;
    try {
        db_->exec(QStringLiteral("DELETE FROM ") + Database::quoteIdentifier(db_->tableName(kTable))
                      + QStringLiteral(" WHERE rowid = ?"),
                  {rows_[size_t(row)].rowid});
    } catch (const QvError& e) {
        Q_EMIT storeFailed(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("  ") + e.description());
        return false;
    }
    // The row leaves the model only after the DELETE succeeded; on failure the grid is unchanged.
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
    return true;
}

} // namespace qv
