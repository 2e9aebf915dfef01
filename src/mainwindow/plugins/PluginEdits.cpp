/*
 * Decides whether the rows of a plug-in search can be edited, and writes an edited cell back.
 * tracePluginRows splits the SQL into top-level pieces with topLevelPieces and refuses any shape
 * that could mix, group or work out rows. It then checks in sqlite_master and through tableColumns
 * that FROM names a real table, and prepares the search with a free row-number name put first, so
 * that SQLite's column metadata can show that every shown column is a stored column of that table.
 * writePluginCell takes one cell of such a result, rereads names from the database, turns the
 * typed text into a value with typedValue, asks the QSO rule when wanted and runs a bound UPDATE
 * of one row, turning a QvError into its refusal words.
 */
#include "mainwindow/plugins/PluginEdits.h"

#include "logdb/QsoRemoval.h"
#include "logdb/QsoRule.h"
#include "logdb/StoredQso.h"
#include "logdb/StoredSpelling.h"
#include "mainwindow/notes/NotePadStore.h"
#include "platform/QvError.h"
#include "platform/db/Database.h"
#include "platform/db/ReadOnlyQuery.h"

#include <QDate>
#include <QSqlQuery>

#include <sqlite3.h>

#include <memory>

namespace qv {

// Each of these six gives the fixed sentence tracePluginRows puts into PluginResultShape::why.
QString pluginMoreThanOneTable()
{
    return QStringLiteral("These results come from more than one table: they cannot be edited here.");
}
QString pluginGroupedRows()
{
    return QStringLiteral("These results count, group or merge rows: they cannot be edited here.");
}
QString pluginWorkedOutColumn()
{
    return QStringLiteral("A column of these results is worked out, not stored: they cannot be edited here.");
}
QString pluginFromView()
{
    return QStringLiteral("These results come from a view, not a table: they cannot be edited here.");
}
QString pluginFromNoTable()
{
    return QStringLiteral("These results come from no table: they cannot be edited here.");
}
QString pluginNoRowNumbers()
{
    return QStringLiteral("The rows of this table have no row numbers: they cannot be edited here.");
}

namespace {

// A piece of the statement outside every bracket: a word (a quoted name is
// one too), a literal, a bracketed group as a whole, or one sign.
struct Piece {
    // Word is a bare word, Name a quoted one, Literal a single-quoted string, Group a bracketed
    // run, Sign any other single character.
    enum Kind { Word, Name, Literal, Group, Sign } kind;
    QString text;       // a word or a name as written inside its quotes; the sign
    qsizetype end = 0;  // where the piece ends in the statement
    // Only a bare word can be a keyword, so a quoted "FROM" is a Name and never matches.
    bool is(const char* keyword) const
    {
        return kind == Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    // Either form can name a table or an alias.
    bool isName() const { return kind == Word || kind == Name; }
};

// Letters, digits, '_' and '$' run together into one Word.
bool wordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// The pieces at the statement's top level; nullopt for a text that ends inside
// a quote, a comment or a bracket (SQLite refuses it anyway).
std::optional<QList<Piece>> topLevelPieces(const QString& sql)
{
    QList<Piece> out;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    // Past a quoted run that opens at start and ends at close (a doubled quote stays inside).
    auto pastQuote = [&](qsizetype start, QChar close) -> std::optional<qsizetype> {
        // Example: 'it''s' from 0 meets a quote at 3, steps over the doubled one at 4 and returns
        // 7, just past the closing quote; a ']' closes at once, since brackets take no doubling.
        for (qsizetype j = start + 1; j < n; ++j)
            if (sql.at(j) == close) {
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    ++j;
                    continue;
                }
                return j + 1;
            }
        return std::nullopt;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A '--' remark runs to the end of the line, or to the end of the text when no newline
            // follows.
            const qsizetype eol = sql.indexOf(QLatin1Char('\n'), i);
            i = eol < 0 ? n : eol + 1;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return std::nullopt;
            i = close + 2;
        } else if (c == QLatin1Char('\'')) {
            const auto end = pastQuote(i, c);
            if (!end)
                return std::nullopt;
            // A literal keeps no text; only where it ends is used.
            out.push_back({Piece::Literal, {}, *end});
            i = *end;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const auto end = pastQuote(i, close);
            if (!end)
                return std::nullopt;
            // The name is kept without its quotes and with doubled quotes made single, e.g. "a""b"
            // gives a"b.
            QString name = sql.mid(i + 1, *end - i - 2);
            if (close != QLatin1Char(']'))
                name.replace(QString(2, close), QString(close));
            out.push_back({Piece::Name, name, *end});
            i = *end;
        } else if (c == QLatin1Char('(')) {
            // The whole group, with what it holds, is one piece.
            int depth = 0;
            // Starting on the '(' itself makes depth 1 at once; quotes inside are stepped over
            // whole, so a ')' inside a string does not close the group.
            qsizetype j = i;
            for (; j < n; ++j) {
                const QChar d = sql.at(j);
                if (d == QLatin1Char('\'') || d == QLatin1Char('"') || d == QLatin1Char('`') || d == QLatin1Char('[')) {
                    const auto end = pastQuote(j, d == QLatin1Char('[') ? QLatin1Char(']') : d);
                    if (!end)
                        return std::nullopt;
                    j = *end - 1;
                } else if (d == QLatin1Char('(')) {
                    ++depth;
                } else if (d == QLatin1Char(')') && --depth == 0) {
                    break;
                }
            }
            // Running out of text before depth returns to 0 means an unclosed bracket.
            if (j >= n)
                return std::nullopt;
            out.push_back({Piece::Group, {}, j + 1});
            i = j + 1;
        } else if (wordChar(c)) {
            qsizetype j = i;
            // A '.' stays in the word only when the word begins with a digit, so 3.5 is one Word
            // while main.Log gives main, a '.' Sign and Log.
            while (j < n && (wordChar(sql.at(j)) || (sql.at(j) == QLatin1Char('.') && sql.at(i).isDigit())))
                ++j;
            out.push_back({Piece::Word, sql.mid(i, j - i), j});
            i = j;
        } else {
            out.push_back({Piece::Sign, QString(c), i + 1});
            ++i;
        }
    }
    return out;
}

struct Statement {
    sqlite3_stmt* raw = nullptr;
    // Finalizes on every return path; finalizing a null statement does nothing in SQLite.
    ~Statement() { sqlite3_finalize(raw); }
};

// A null pointer from SQLite gives a null QString, which the origin check treats as empty.
QString utf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// The columns of a table, read the way the read-only connection allows (it
// refuses PRAGMA): from an empty SELECT of it.
std::optional<QStringList> tableColumns(sqlite3* h, const QString& table)
{
    // The statement is prepared and never stepped: LIMIT 0 keeps it from reading rows, yet it
    // already knows the column names that SELECT * expands to.
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(table) + QStringLiteral(" LIMIT 0")).toUtf8();
    Statement s;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &s.raw, nullptr) != SQLITE_OK || !s.raw)
        return std::nullopt;
    QStringList out;
    for (int c = 0; c < sqlite3_column_count(s.raw); ++c)
        out << utf8(sqlite3_column_name(s.raw, c));
    return out;
}

// A read-only result runs the search unchanged, with only why filled in.
PluginResultShape readOnly(const QString& sql, const QString& why)
{
    PluginResultShape s;
    s.sql = sql;
    s.why = why;
    return s;
}

} // namespace

PluginResultShape tracePluginRows(ReadOnlyQuery& query, const QString& sqliteSql)
{
    const std::optional<QList<Piece>> found = topLevelPieces(sqliteSql);
    // Text that cannot be split, or that does not open with SELECT (a WITH or VALUES search, for
    // one), is refused with the more-than-one-table words.
    if (!found || found->isEmpty() || !found->first().is("SELECT"))
        return readOnly(sqliteSql, pluginMoreThanOneTable());
    const QList<Piece>& pieces = *found;
    qsizetype from = -1;
    // Keywords are looked for only at the top level: a JOIN or GROUP inside a bracketed sub-query
    // is part of a Group piece and is not seen here. The first FROM is the one used.
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        const Piece& p = pieces.at(k);
        for (const char* w : {"UNION", "INTERSECT", "EXCEPT", "JOIN"})
            if (p.is(w))
                return readOnly(sqliteSql, pluginMoreThanOneTable());
        for (const char* w : {"DISTINCT", "GROUP", "HAVING", "WINDOW"})
            if (p.is(w))
                return readOnly(sqliteSql, pluginGroupedRows());
        if (p.is("FROM") && from < 0)
            from = k;
    }
    // A search with no FROM, such as SELECT 1, reads no table.
    if (from < 0)
        return readOnly(sqliteSql, pluginFromNoTable());
    // A bracket among the columns is a call or a sub-query: a sub-query of the
    // same table would name a stored column of another row.
    for (qsizetype k = 1; k < from; ++k)
        if (pieces.at(k).kind == Piece::Group)
            return readOnly(sqliteSql, pluginWorkedOutColumn());
    // What FROM names, up to the clause after it.
    QList<Piece> source;
    // The source runs from after FROM to the first top-level WHERE, ORDER, LIMIT or ';'; a comma
    // or a bracket in it means a list of tables, a sub-query or a call.
    for (qsizetype k = from + 1; k < pieces.size(); ++k) {
        const Piece& p = pieces.at(k);
        if (p.is("WHERE") || p.is("ORDER") || p.is("LIMIT") || (p.kind == Piece::Sign && p.text == QLatin1String(";")))
            break;
        if (p.kind == Piece::Group || (p.kind == Piece::Sign && p.text == QLatin1String(",")))
            return readOnly(sqliteSql, pluginMoreThanOneTable());
        source << p;
    }
    // main.Log arrives as three pieces; the schema name is checked and dropped, so any other
    // schema is refused.
    if (source.size() >= 3 && source.at(1).kind == Piece::Sign && source.at(1).text == QLatin1String(".")) {
        // Only the file's own tables: the connection reaches no other.
        if (source.first().text.compare(QLatin1String("main"), Qt::CaseInsensitive) != 0)
            return readOnly(sqliteSql, pluginMoreThanOneTable());
        source.remove(0, 2);
    }
    // The first piece left must be a name; a literal or a sign there reads no table.
    if (source.isEmpty() || !source.first().isName())
        return readOnly(sqliteSql, pluginFromNoTable());
    const QString named = source.takeFirst().text;
    QString alias;
    // The alias may follow AS or stand alone, but INDEXED or NOT begins an index choice, not an
    // alias; e.g. 'Log AS l INDEXED BY ix' leaves named Log, alias l and the pieces INDEXED, BY,
    // ix.
    if (!source.isEmpty() && source.first().is("AS"))
        source.removeFirst();
    if (!source.isEmpty() && source.first().isName() && !source.first().is("INDEXED") && !source.first().is("NOT"))
        alias = source.takeFirst().text;
    // Left: nothing, or the choice of an index.
    const bool indexChoice = (source.size() == 3 && source.at(0).is("INDEXED") && source.at(1).is("BY"))
                             || (source.size() == 2 && source.at(0).is("NOT") && source.at(1).is("INDEXED"));
    // Any other piece left over is refused.
    if (!source.isEmpty() && !indexChoice)
        return readOnly(sqliteSql, pluginMoreThanOneTable());

    // The name is matched against sqlite_master without case; an unknown name gives no rows.
    const QueryRows kind = query.run(
        QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('table', 'view') AND name = ? COLLATE NOCASE"),
        {named});
    if (kind.rows.empty())
        return readOnly(sqliteSql, pluginFromNoTable());
    if (kind.rows.front().value(0).toString() == QLatin1String("view"))
        return readOnly(sqliteSql, pluginFromView());
    // From here the table is spelled as the database keeps it.
    const QString table = kind.rows.front().value(1).toString();

    sqlite3* h = query.database().handle();
    const std::optional<QStringList> columns = tableColumns(h, table);
    if (!columns)
        return readOnly(sqliteSql, pluginFromNoTable());
    // Takes the first of the three names that no column of the table uses; e.g. a table with a
    // column called rowid gets _rowid_. When all three are taken, rows cannot be reached again.
    QString rowidName;
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (rowidName.isEmpty() && !columns->contains(QLatin1String(name), Qt::CaseInsensitive))
            rowidName = QString::fromLatin1(name);
    if (rowidName.isEmpty())
        return readOnly(sqliteSql, pluginNoRowNumbers());

    // The row number goes in as the first column, after SELECT (and ALL).
    qsizetype at = pieces.first().end;
    // The alias qualifies the row number when there is one, as columns of an aliased table are
    // named through the alias; e.g. SELECT Callsign FROM Log becomes SELECT, the quoted Log,
    // .rowid, a comma, then " Callsign FROM Log".
    if (pieces.size() > 1 && pieces.at(1).is("ALL"))
        at = pieces.at(1).end;
    PluginResultShape shape;
    shape.sql = sqliteSql.left(at) + QLatin1Char(' ') + Database::quoteIdentifier(alias.isEmpty() ? named : alias)
                + QLatin1Char('.') + rowidName + QLatin1Char(',') + sqliteSql.mid(at);
    const QByteArray text = shape.sql.toUtf8();
    Statement s;
    // A table without row numbers (WITHOUT ROWID) fails here.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &s.raw, nullptr) != SQLITE_OK || !s.raw)
        return readOnly(sqliteSql, pluginNoRowNumbers());
    // Column 0 is the row number just added, so the check starts at 1; each shown column must come
    // straight from a column of this table in the main database, and origins[0] then belongs to
    // column 1.
    for (int c = 1; c < sqlite3_column_count(s.raw); ++c) {
        const QString origin = utf8(sqlite3_column_origin_name(s.raw, c));
        if (origin.isEmpty() || utf8(sqlite3_column_table_name(s.raw, c)).compare(table, Qt::CaseInsensitive) != 0
            || utf8(sqlite3_column_database_name(s.raw, c)) != QLatin1String("main"))
            return readOnly(sqliteSql, pluginWorkedOutColumn());
        shape.origins << origin;
    }
    // Only here, after every check has passed, is the shape editable.
    shape.editable = true;
    shape.table = table;
    shape.rowidName = rowidName;
    return shape;
}

bool isQsoTable(Database& db, const QString& table)
{
    // All seven names must be present, matched without case; other columns do not matter.
    const QStringList columns = db.columnNames(table);
    for (const char* c : {"Callsign", "Date", "STime", "ETime", "Band", "Mode", "QSONo"})
        if (!columns.contains(QLatin1String(c), Qt::CaseInsensitive))
            return false;
    return true;
}

namespace {

// The typed text as the column keeps it; nullopt, with the words, when it is
// not a value of that kind.
std::optional<QVariant> typedValue(const Database::Column& column, const QString& typed, QString* refusal)
{
    const QString text = typed.trimmed();
    // Blank or all-space text stores no value, a null, whatever the column's kind.
    if (text.isEmpty())
        return QVariant();
    if (column.isDate()) {
        // A day is read by parseNoteDay and kept as ISO text, yyyy-MM-dd.
        const QDate day = parseNoteDay(text);
        if (!day.isValid()) {
            *refusal = QLatin1Char('"') + text + QStringLiteral("\" is not a date");
            return std::nullopt;
        }
        return QVariant(day.toString(Qt::ISODate));
    }
    if (column.isYesNo()) {
        // Yes/No takes -1 as well as 1 for yes; anything not listed is refused.
        for (const char* yes : {"True", "Yes", "-1", "1"})
            if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return QVariant(true);
        for (const char* no : {"False", "No", "0"})
            if (text.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
                return QVariant(false);
        *refusal = QLatin1Char('"') + text + QStringLiteral("\" is not Yes or No");
        return std::nullopt;
    }
    if (column.isNumber()) {
        QString number = text;
        // A decimal comma is read as a point, so 3,5 is 3.5; a whole-number column refuses 2.5 but
        // takes 2.0 as 2.
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = number.toDouble(&ok);
        if (!ok || (column.isWholeNumber() && v != double(qlonglong(v)))) {
            *refusal = QLatin1Char('"') + text
                       + (column.isWholeNumber() ? QStringLiteral("\" is not a whole number") : QStringLiteral("\" is not a number"));
            return std::nullopt;
        }
        return column.isWholeNumber() ? QVariant(qlonglong(v)) : QVariant(v);
    }
    // Any other kind of column keeps the text as typed, untrimmed.
    return QVariant(typed);
}

} // namespace

PluginCellWritten writePluginCell(Database& db, const PluginCellEdit& edit, bool qsoRule)
{
    PluginCellWritten out;
    try {
        // Names come from the database itself, never from the text of the search.
        const QString table = db.tableName(edit.table);
        std::optional<Database::Column> column;
        // The column is found without case among the table's own columns, so only a real column
        // name reaches the UPDATE.
        for (const Database::Column& c : db.columns(table))
            if (c.name.compare(edit.column, Qt::CaseInsensitive) == 0)
                column = c;
        if (!column) {
            out.refusal = QStringLiteral("The table ") + table + QStringLiteral(" has no column ") + edit.column;
            return out;
        }
        // The row number's name goes into the statement: only SQLite's own three.
        const bool knownRowid = edit.rowidName == QLatin1String("rowid") || edit.rowidName == QLatin1String("_rowid_")
                               || edit.rowidName == QLatin1String("oid");
        if (!knownRowid) {
            out.refusal = QStringLiteral("The row cannot be found again");
            return out;
        }
        // The rule applies only when the caller asks for it and the table has the QSO columns.
        const bool rule = qsoRule && isQsoTable(db, table);
        // typedValue writes its refusal straight into out.refusal.
        const std::optional<QVariant> value = typedValue(*column, edit.typed, &out.refusal);
        if (!value)
            return out;
        // The log keeps a call and a mode as every door stores them (upper
        // case, the mode in the operator's list's spelling).
        const QVariant stored = value->isNull() ? QVariant()
                                                : Database::storageValue(*column, rule ? StoredColumnValue(column->name, *value)
                                                                                       : *value);
        const QString quoted = Database::quoteIdentifier(table);
        if (rule) {
            // The QSO number is read through the row number; an invalid result means the row is
            // gone.
            const QVariant qsoNo = db.scalar(QStringLiteral("SELECT QSONo FROM ") + quoted + QStringLiteral(" WHERE ")
                                                 + edit.rowidName + QStringLiteral(" = ?"),
                                             {edit.rowid});
            if (!qsoNo.isValid()) {
                out.refusal = QStringLiteral("The row is no longer in the table");
                return out;
            }
            // BulkEditRefusal is given the QSO number, the column and the new value; any words
            // from it stop the write.
            if (const QString why = BulkEditRefusal(db, quoted, qsoNo, column->name, stored); !why.isEmpty()) {
                out.refusal = why;
                return out;
            }
        }
        // A QSO of the log, as it stands, for the registers' follow-up once written.
        const QList<RemovedQso> before = rule ? readQsos(db, table, {edit.rowid}) : QList<RemovedQso>{};
        QSqlQuery done = db.exec(QStringLiteral("UPDATE ") + quoted + QStringLiteral(" SET ")
                                     + Database::quoteIdentifier(column->name) + QStringLiteral(" = ? WHERE ")
                                     + edit.rowidName + QStringLiteral(" = ?"),
                                 {stored, edit.rowid});
        // Anything other than one changed row, such as a row deleted meanwhile, is reported and
        // leaves stored empty.
        if (done.numRowsAffected() != 1) {
            out.refusal = QStringLiteral("The row is no longer in the table");
            return out;
        }
        out.stored = stored;
        // Runs only after a successful write, and is given the before list even when it is empty.
        tellQsosEdited(db, table, before);
    } catch (const QvError& e) {
        // A database error becomes the refusal, and stored stays empty, so written() is false.
        out.refusal = e.description();
    }
    return out;
}

} // namespace qv
