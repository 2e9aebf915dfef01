#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qv {

class Database;
class ReadOnlyQuery;

// Whether the rows of a plug-in search can be traced back, each to one row of
// one table, and so take edits.
struct PluginResultShape {
    // What to run: the search itself, with the row number of each row as the
    // first column when the result is editable.
    QString sql;
    bool editable = false;
    QString table;        // the table read, as the database spells it
    QString rowidName;    // rowid, _rowid_ or oid: the one no column of the table hides
    QStringList origins;  // for each shown column, the table's column it shows
    // Why a result is read-only, in the words shown above its grid.
    QString why;
};

// The lines above a read-only grid.
QString pluginMoreThanOneTable();
QString pluginGroupedRows();
QString pluginWorkedOutColumn();
QString pluginFromView();
QString pluginFromNoTable();
QString pluginNoRowNumbers();

// Looks at a search (SQLite's dialect, as translated) and at the database it
// reads. Editable only for a plain SELECT of one real table: no join, no
// sub-query or list of tables in its FROM, no UNION, DISTINCT, GROUP BY or
// HAVING, and every column a stored column of that table.
PluginResultShape tracePluginRows(ReadOnlyQuery& query, const QString& sqliteSql);

// One cell of a traced result as the operator typed it.
struct PluginCellEdit {
    QString table;
    QString rowidName;
    qlonglong rowid = 0;
    QString column;   // a column of the table, checked against its own columns
    QString typed;
};

// What became of an edit: the value now stored, or why nothing was written
// (the rule's words, the database's refusal).
struct PluginCellWritten {
    std::optional<QVariant> stored;
    QString refusal;
    bool written() const { return stored.has_value(); }
};

// True when the table holds QSOs: the columns the rule of a whole QSO reads,
// and QSONo.
bool isQsoTable(Database& db, const QString& table);

// Writes one cell with a bound UPDATE of that one column of that one row. The
// typed text is taken as the column stores it (a day as the grid shows it, a
// number with "." or ",", Yes/No, an empty cell as no value). qsoRule: the table
// is the log's, and the whole QSO as it would be written is asked the rule
// first (CheckStoredQso): a QSO the edit would leave broken is not written.
PluginCellWritten writePluginCell(Database& db, const PluginCellEdit& edit, bool qsoRule);

} // namespace qv
