#pragma once

#include "qsl/databases/RegisterKind.h"

#include "platform/db/Database.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace qv {

// The rows of one QSL.MDB table as frmQSL or frmManager lists them, and the
// writes their buttons and grid make. Values are by list position (the fields
// of the kind's saved query, "No" left out). Failures raise QvError.
class RegisterStore {
public:
    RegisterStore(const RegisterKind& kind, const QString& path);

    const QString& path() const { return path_; }
    QStringList fields() const { return fields_; }

    // Reads the list sorted by the keys (secondKey is empty or begins ", ").
    // An empty query lists the whole table; otherwise it is the operator's
    // query in Jet's dialect, run as one read-only statement on a connection
    // that cannot write. On failure the rows shown before stay.
    void load(const QString& operatorSql, const QString& firstKey, const QString& secondKey);
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return int(fields_.size()); }
    QVariant value(int row, int column) const;
    // The record's rowid; -1 for rows of an operator query that cannot say.
    qint64 rowId(int row) const { return rowIds_.value(row, -1); }
    // The row of a record, -1 when not listed.
    int rowOf(qint64 rowId) const { return int(rowIds_.indexOf(rowId)); }
    // The first row whose field matches a pattern, -1 when none.
    int findRow(const QString& field, const QString& pattern) const;

    qint64 add(const QVariantList& values);
    void update(qint64 rowId, const QVariantList& values);
    void setValue(qint64 rowId, int column, const QVariant& value);
    void remove(qint64 rowId);
    // Reads the same list again.
    void reload();

private:
    QString columnName(int position) const;
    DatabasePtr writer();

    const RegisterKind& kind_;
    QString path_;
    QStringList fields_;
    std::vector<QVariantList> rows_;
    QList<qint64> rowIds_;
    QString sql_, first_, second_;
};

// The stored values of the boxes, by list position: an empty box is Null, a
// date box that does not read as a date Null, a band box its band's lower edge
// (14 for 14.195) or Null outside every band, a check box Yes/No.
QVariantList boxValues(const RegisterKind& kind, const QStringList& texts, const QList<bool>& checks);

// A date as the register's boxes and grid show one, and back.
QString registerDateText(const QVariant& stored);
QDate registerDate(const QString& text);

} // namespace qv
