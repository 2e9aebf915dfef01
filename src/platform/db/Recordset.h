#pragma once

#include "platform/db/Database.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qv {

// The DAO recordset the program works with: a dynaset over one table (or a
// SELECT of one table), keyed by rowid, so moving, finding, bookmarks and clones
// behave as the program expects while rows are fetched on demand.
//
// Criteria for find*() are SQLite expressions with "?" values bound from the
// list (jet_like(Callsign, ?) gives Jet's LIKE). Text(n) widths are enforced on
// update(): a longer value raises FieldTooSmall (3163) and nothing is written.
//
// DAO's rules, kept on purpose:
// - Only the keys (rowids) are held; rows are read on demand through a small
//   cache that is dropped whenever anything changes through the connection.
// - After addNew() + update() the position returns to the record that was
//   current before addNew() (or stays at BOF/EOF); the new row is appended at the
//   end of the set whatever the order, and lastModified() is its bookmark.
// - Moving, finding or requerying while an edit is pending discards the edit.
// - moveNext() at EOF and movePrevious() at BOF raise NoCurrentRecord; moveFirst()
//   and moveLast() on an empty set return false.
// - recordCount() is the full count at once (no MoveLast needed).
// - A clone starts with no current record (at BOF); set its bookmark or move it.
//   Clones share the set of rows: a row added or deleted through one is seen by all.
// - A row deleted (through this set or a clone) leaves "no current record" there:
//   reading it raises RecordDeleted (3167); moveNext goes to the row after it.
class Recordset {
public:
    // All rows of a table, in the order of orderBy (a column list checked against
    // the table), else rowid order.
    static std::unique_ptr<Recordset> openTable(DatabasePtr db, const QString& table,
                                                const QString& orderBy = {});
    // The rows of table that match where (SQLite expression, bound values).
    static std::unique_ptr<Recordset> openWhere(DatabasePtr db, const QString& table, const QString& where,
                                                const QVariantList& binds = {}, const QString& orderBy = {});

    ~Recordset();

    DatabasePtr database() const;
    QString table() const;
    QStringList fieldNames() const;
    int fieldIndex(const QString& field) const; // -1 when there is no such field (case-blind)

    // Position.
    bool isBOF() const;
    bool isEOF() const;
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    int recordCount() const;
    int absolutePosition() const;            // -1 when no current record
    bool setAbsolutePosition(int position);
    QVariant bookmark() const;               // the rowid of the current record
    bool setBookmark(const QVariant& bookmark);
    void requery();

    // Finding: returns true when found; noMatch() tells after each call. A
    // failed find leaves the position where it was.
    bool findFirst(const QString& criterion, const QVariantList& binds = {});
    bool findNext(const QString& criterion, const QVariantList& binds = {});
    bool findLast(const QString& criterion, const QVariantList& binds = {});
    bool findPrevious(const QString& criterion, const QVariantList& binds = {});
    bool noMatch() const;

    // Fields of the current record (or of the edit buffer while editing).
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    void setValue(const QString& field, const QVariant& value);
    QSqlRecord record() const;
    // The stored values of the row at a position (0-based) without moving there:
    // for a grid model over the same set. Raises NoCurrentRecord out of range.
    QVariantList rowAt(int position) const;
    // One field's stored values of every row, in the set's order, read in one
    // statement: for a pass over a whole column (a search of a large log).
    QVariantList columnValues(int index) const;

    // Editing.
    enum class EditMode { None, Edit, AddNew };
    EditMode editMode() const;
    bool isDirty() const; // a field was set since addNew()/edit()
    void addNew();
    void edit();
    void update();          // writes the buffer; the position stays (see above)
    void cancelUpdate();
    void deleteRecord();    // the position then stands on no record until moved
    // The bookmark of the row last added or changed by update() (DAO's LastModified).
    QVariant lastModified() const;

    // A second recordset over the same rows with its own position.
    std::unique_ptr<Recordset> clone() const;

private:
    Recordset();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace qv
