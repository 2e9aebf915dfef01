#pragma once

#include "entry/search/LogQuery.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

namespace qv {

class ReadOnlyQuery;
struct QueryRows;

// The search page's data control: the result of the last search, fetched whole
// from the log database file it names, over a read-only connection of its own
// (see ReadOnlyQuery). Columns follow the fields of the query; the header
// gives the field names. Failures raise QvError and leave the set empty.
class SearchSet : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SearchSet(QObject* parent = nullptr);
    ~SearchSet() override;

    // The database file the next search reads (<program folder>/Logs/<name>).
    QString DatabaseName() const { return databaseName_; }
    void setDatabaseName(const QString& path);

    // The program's own query: SQLite text made by the program, every value
    // bound; still one read-only statement.
    void run(const LogQuery& query);
    // Operator SQL in Jet's dialect (translated, one read-only statement).
    void runJet(const QString& jetSql);
    // Empties the set (no fields, no rows).
    void clear();

    int recordCount() const { return int(rows_.size()); }
    const QStringList& fields() const { return fields_; }
    int fieldIndex(const QString& field) const;   // case-blind; -1 when absent
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;
    // Changes a value held by the set (after the log itself was written).
    void setStoredValue(int row, int column, const QVariant& value);

    // Orders the rows by one field then by Date, both ascending; text without
    // regard to case. An unknown field leaves the order as it is.
    void sortByField(const QString& field);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ReadOnlyQuery& connection();
    void take(QueryRows&& rows);

    QString databaseName_;
    std::unique_ptr<ReadOnlyQuery> query_;
    QStringList fields_;
    std::vector<QVariantList> rows_;
};

// Compares two stored values as the grid sorts them: nulls first, numbers by
// value, text without regard to case.
int compareStored(const QVariant& a, const QVariant& b);

} // namespace qv
