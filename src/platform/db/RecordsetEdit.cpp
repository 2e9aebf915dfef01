// Reading fields and the DAO editing cycle: AddNew/Edit, Update, CancelUpdate, Delete.
#include "platform/db/Recordset.h"

#include "platform/db/JetErrors.h"
#include "platform/db/RecordsetImpl.h"

#include <QSqlField>

#include <algorithm>

namespace qv {

QVariant Recordset::value(const QString& field) const
{
    // Case-blind lookup. While editing, the value comes from the buffer, so a field just set reads
    // back its new value.
    const int i = d->requireField(field);
    return d->currentRow().at(i);
}

QVariant Recordset::value(int index) const
{
    if (index < 0 || index >= d->names.size())
        throwJetError(JetError::ItemNotFound);
    return d->currentRow().at(index);
}

QSqlRecord Recordset::record() const
{
    // Each field in table order, with the stored value or, while editing, the buffered one.
    const QVariantList& values = d->currentRow();
    QSqlRecord rec;
    for (int i = 0; i < d->names.size(); ++i) {
        QSqlField f(d->names.at(i));
        f.setValue(values.at(i));
        rec.append(f);
    }
    return rec;
}

void Recordset::setValue(const QString& field, const QVariant& value)
{
    // setValue works only between addNew()/edit() and update(). The value is stored as given and
    // converted only when update() writes it.
    if (d->mode == EditMode::None)
        throwJetError(JetError::UpdateWithoutEdit);
    const int i = d->requireField(field);
    d->buffer[i] = value;
    // changed marks the field so update() writes it; fields never set are left out of the INSERT
    // or UPDATE.
    d->changed[size_t(i)] = true;
}

Recordset::EditMode Recordset::editMode() const
{
    return d->mode;
}

bool Recordset::isDirty() const
{
    return std::find(d->changed.begin(), d->changed.end(), true) != d->changed.end();
}

void Recordset::addNew()
{
    // addNew() does not move. sync() only brings the position up to date, so update() can return
    // to it.
    d->discardEdit();
    d->sync();
    // The buffer starts with the fields' default values, as DAO's did.
    for (const auto& c : d->columns)
        d->buffer << c.defaultValue;
    d->changed.assign(size_t(d->columns.size()), false);
    d->mode = EditMode::AddNew;
}

void Recordset::edit()
{
    d->discardEdit();
    // currentRow() is called after discardEdit(), so it reads the stored row and needs a current
    // record. It is copied because it refers into the cache.
    QVariantList current = d->currentRow();
    d->buffer = std::move(current);
    d->changed.assign(size_t(d->columns.size()), false);
    d->mode = EditMode::Edit;
}

void Recordset::update()
{
    if (d->mode == EditMode::None)
        throwJetError(JetError::UpdateWithoutEdit);
    d->sync();
    // The row being edited went away through a clone: nothing to write it to.
    if (d->mode == EditMode::Edit && d->pos != Impl::Pos::Row)
        throwJetError(JetError::RecordDeleted);

    // Everything is checked before anything is written.
    QStringList cols;
    QVariantList values;
    int keyColumn = -1;
    for (int i = 0; i < d->columns.size(); ++i) {
        const auto& c = d->columns.at(i);
        // An INTEGER PRIMARY KEY column is SQLite's rowid under another name. Its index is kept in
        // case the edit changes it.
        if (c.primaryKey && c.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            keyColumn = i;
        if (!d->changed[size_t(i)])
            continue;
        // Only changed fields are written, each converted by Database::storageValue, so values and
        // cols line up with the placeholders in column order.
        values << Database::storageValue(c, d->buffer.at(i));
        cols << Database::quoteIdentifier(c.name);
    }
    const QString table = Database::quoteIdentifier(d->table);

    if (d->mode == EditMode::AddNew) {
        QString sql;
        // With no field set, the row gets every column's default.
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype k = 0; k < cols.size(); ++k)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        SqliteStatement st(d->db->handle(), sql);
        st.bind(values);
        st.step();
        // The new rowid clears ascending when it does not follow the last one, and the bumped
        // generation lets clones see the row. Example: at EOF over rowids 1, 5 with index 2,
        // adding 9 gives 1, 5, 9, and sync() moves index to 3, so the set stays at EOF.
        const qint64 id = d->db->lastInsertRowId();
        // A new row joins the end of the set; our own position stays where it was.
        auto& ids = d->rows->rowids;
        if (!ids.empty() && id <= ids.back())
            d->rows->ascending = false;
        ids.push_back(id);
        ++d->rows->generation;
        d->sync();
        d->lastModified = id;
    } else {
        qint64 id = d->rowid;
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString& c : cols)
                sets << c + QStringLiteral(" = ?");
            SqliteStatement st(d->db->handle(), QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                                                    + sets.join(QStringLiteral(", "))
                                                    + QStringLiteral(" WHERE rowid = ?"));
            st.bind(values);
            // The rowid goes after the SET values; with two changed fields it is parameter 3.
            st.bindInt64(int(values.size()) + 1, id);
            const qint64 before = d->db->totalChanges();
            st.step();
            // Deleted through another connection: the row is not there to update.
            if (d->db->totalChanges() == before)
                throwJetError(JetError::RecordDeleted);
            // A changed INTEGER PRIMARY KEY is the rowid itself: follow it.
            if (keyColumn >= 0 && d->changed[size_t(keyColumn)]) {
                const QVariant key = d->buffer.at(keyColumn);
                // A NULL or unchanged key leaves the rowid as it was. Otherwise the set's slot
                // takes the new key and ascending is cleared, since the new value may be out of
                // order.
                if (!key.isNull() && key.toLongLong() != id) {
                    const qint64 newId = key.toLongLong();
                    d->rows->rowids[size_t(d->index)] = newId;
                    d->rows->ascending = false;
                    d->rowid = newId;
                    id = newId;
                }
            }
        }
        d->lastModified = id;
    }
    // The edit ends and the cache is emptied, so the written values are read back from the file.
    d->discardEdit();
    d->cache.clear();
}

void Recordset::cancelUpdate()
{
    if (d->mode == EditMode::None)
        throwJetError(JetError::UpdateWithoutEdit);
    d->discardEdit();
}

void Recordset::deleteRecord()
{
    // A pending edit is dropped first. requireCurrent() then throws at BOF, at EOF or on a row
    // already deleted.
    d->discardEdit();
    d->requireCurrent();
    SqliteStatement st(d->db->handle(),
                       QStringLiteral("DELETE FROM ") + Database::quoteIdentifier(d->table)
                           + QStringLiteral(" WHERE rowid = ?"));
    st.bindInt64(1, d->rowid);
    st.step();
    auto& ids = d->rows->rowids;
    // The slot is removed from the shared list, and this Impl catches up to the new generation
    // itself so its own sync() does not search again. Clones learn of the deletion on their next
    // sync().
    ids.erase(ids.begin() + d->index);
    ++d->rows->generation;
    d->generation = d->rows->generation;
    d->pos = Impl::Pos::Deleted; // index now names the slot of the row after it
    d->cache.remove(d->rowid);
}

} // namespace qv
