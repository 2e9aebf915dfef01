#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qv {

// One open database file (the program's Jet files are SQLite files of the same
// name). Every connection has the Jet functions registered (jet_like, IsNull,
// Val, Left, UCase, DateValue, ...). Failures raise QvError with a JetError number.
//
// SQL text given here is SQLite's. Values are never pasted into it: bind them
// (positional "?"). Table and column names that come from data or settings go
// through quoteIdentifier() after checking them with tableExists()/columnNames().
class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file without ever creating it: a missing file raises
    // FileNotFound (3024), a file that is not SQLite UnrecognizedFormat (3343), a
    // locked or unreadable one CouldNotOpen (3051).
    static std::shared_ptr<Database> open(const QString& path, Mode mode = Mode::ReadWrite);

    // Makes a new database by copying its template file (a database is only ever
    // created this way), then opens it. Refuses to overwrite an existing target.
    static std::shared_ptr<Database> createFromTemplate(const QString& templatePath, const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    bool readOnly() const;
    QSqlDatabase& connection();

    // Runs one statement with bound values; returns the active query (for SELECT)
    // positioned before the first row.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // The first column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Tables of the database (SQLite's own sqlite_* tables left out), in the
    // letter case stored. Look-ups are case-blind, as Jet's were.
    QStringList tableNames() const;
    bool tableExists(const QString& name) const;
    // The stored spelling of a table name; raises TableNotFound when absent.
    QString tableName(const QString& name) const;
    QStringList columnNames(const QString& table) const;
    // Declared width of a Text(n) column (VARCHAR(n)), 0 when it has none.
    int columnWidth(const QString& table, const QString& column) const;

    // Another file reached as <alias>.table (Jet's IN 'file').
    void attach(const QString& path, const QString& alias);
    void detach(const QString& alias);

    static QString quoteIdentifier(const QString& name);

private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
};

using DatabasePtr = std::shared_ptr<Database>;

} // namespace qv
