#pragma once

#include "platform/db/Database.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qv {

// One grid of an award window over a SELECT of one register table whose first
// column is the rowid (kept out of view). Edits go through the window's cell
// check and are written at once by rowid; nothing is cached beyond one result.
class AwardGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CellCheck = std::function<QVariant(int column, const QString& text, const QVariant& old)>;

    AwardGridModel(QString table, QObject* parent = nullptr);

    // Runs the query on db; raises QvError on failure (the old rows stay).
    void load(const DatabasePtr& db, const QString& sql, const QVariantList& binds);
    // Reads the last query again.
    void reload();
    void clear();

    void setCellCheck(CellCheck check) { check_ = std::move(check); }
    // The grid's new-row line: one empty row after the records. Cells typed
    // into it are checked as any cell and gathered; the row goes into the
    // table as one record when submitNewRow() runs (the grid left the line).
    void setNewRowLine(bool on);
    bool isNewRowLine(int row) const { return newRowLine_ && db_ && row == rows_.size(); }
    // Writes the row gathered on the new-row line as one record; nothing when
    // no cell of it was typed. On failure dataError is sent, nothing is
    // written and the typed cells stay on the line.
    bool submitNewRow();
    // The records shown, the new-row line left out.
    int recordCount() const { return int(rows_.size()); }
    void setEditable(bool on) { editable_ = on; }
    void setBackground(const QColor& c) { background_ = c; }
    // A field the query shows under another name (WAB's "County AS
    // Country"): edits are written to the stored field.
    void setStoredName(const QString& shown, const QString& stored) { storedNames_.insert(shown.toLower(), stored); }
    // The text a cell shows, from its field and stored value (the islands'
    // reference formats); the editor keeps the stored value.
    using DisplayText = std::function<QVariant(const QString& field, const QVariant& value)>;
    void setDisplayText(DisplayText display) { display_ = std::move(display); }
    // Another table of the same file (the island programmes); takes effect
    // at the next load.
    void setTable(const QString& table) { table_ = table; }
    // A REF column shown with its dash ("EU-005"), as the IOTA grids show it;
    // the stored value and the editor keep "EU005".
    void setDashedReferences(bool on) { dashedRefs_ = on; }

    QStringList fieldNames() const { return fields_; }
    int fieldIndex(const QString& name) const;
    QVariant value(int row, int column) const { return rows_.value(row).value(column + 1); }
    QVariant value(int row, const QString& field) const { return value(row, fieldIndex(field)); }
    qint64 rowId(int row) const { return rows_.value(row).value(0).toLongLong(); }
    // Deletes the row from the table.
    void deleteRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(rows_.size()) + (newRowLine_ && db_ ? 1 : 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(fields_.size()); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Sets a cell to Null in the table (the window's answer to a value the
    // field cannot hold).
    void clearCell(const QModelIndex& index);

Q_SIGNALS:
    // A cell could not be stored: code 6147 for a value too long for its field
    // or of the wrong type, else the database's error number. Nothing was written.
    void dataError(int code, const QString& description, const QModelIndex& index);

private:
    void write(int row, int column, const QVariant& stored);
    QString storedField(const QString& shown) const;
    // The stored form of a value for a field, checked against its declaration.
    QVariant checked(const QString& field, const QVariant& value) const;
    void dropNewRow();

    QString table_;
    DatabasePtr db_;
    QList<Database::Column> columns_;
    QString sql_;
    QVariantList binds_;
    QStringList fields_;
    QVector<QVariantList> rows_;
    CellCheck check_;
    bool editable_ = true;
    bool newRowLine_ = false;
    QVariantList newRow_;   // by column; invalid = not typed
    QColor background_;
    bool dashedRefs_ = false;
    QHash<QString, QString> storedNames_; // lower-case shown name -> stored field
    DisplayText display_;
};

} // namespace qv
