#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

struct sqlite3;

namespace qv {

// One open database file (the program's Jet files are SQLite files of the same
// name). Every connection has the Jet functions registered (jet_like, IsNull,
// Val, Left, UCase, DateValue, ...). Failures raise QvError with a JetError number.
//
// SQL text given here is SQLite's. Values are never pasted into it: bind them
// (positional "?"). Table and column names that come from data or settings go
// through quoteIdentifier() after checking them with tableExists()/columnNames().
//
// Bound values are stored as the program's types expect (toStorage): a bool as
// Yes/No -1/0, a QDate as "yyyy-MM-dd", a QDateTime as "yyyy-MM-dd HH:mm:ss", a
// QTime as "HH:mm:ss". Each object owns one uniquely named Qt connection.
class Database : public std::enable_shared_from_this<Database> {
public:
    enum class Mode { ReadWrite, ReadOnly };

    // Opens an existing file without ever creating it, whatever the letter case
    // of its name ("USER.MDB" opens "User.MDB"): a missing file raises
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

    // Commits through a write-ahead log from now on, for every connection to
    // the file (the mode is kept in the file): a commit then costs one flush of
    // the log instead of the four of a rollback journal, and is still on disk
    // before it returns (synchronous FULL). Only on a local file system, since
    // the log's shared index does not work over a network share; elsewhere the
    // file keeps its rollback journal. Returns whether the mode is on.
    bool useWriteAheadLog();
    // True when the file system holding path is a local one, whose shared
    // memory a write-ahead log's index relies on (never a network share).
    static bool writeAheadLogFits(const QString& path);
    // Raises RecordLocked when another program holds the file's write lock, so
    // a file that could be read but never written to is told at once (with a
    // write-ahead log, readers are no longer shut out by a writer). Any other
    // failure is left to the writes themselves.
    void checkWriteLockFree();
    // A whole, consistent copy of the database as it stands, committed changes
    // still in its write-ahead log included (a plain file copy would miss
    // them), written to target (which must not exist). False on failure.
    bool copyTo(const QString& target, QString* error = nullptr);

    // True when the file begins with SQLite's header: any file the program
    // may hold open as a database, whatever its name ends in. A file the
    // program has open as a database is one without its bytes being read.
    static bool isDatabaseFile(const QString& path);
    // Copies source to target (which must not exist). A database file goes
    // through the database (copyTo), so commits still in its write-ahead log
    // are in the copy; any other file, or one no longer readable as a
    // database, is copied byte for byte. False on failure, with the reason.
    static bool copyFile(const QString& source, const QString& target, QString* error = nullptr);
    // Removes the write-ahead log, its index and a rollback journal left
    // beside path. Only for a path where no file is, or whose file is being
    // replaced: SQLite would otherwise replay a log of the file that is gone
    // into the new one.
    static void removeSideFiles(const QString& path);


    // How long a statement waits for another connection's lock before it fails
    // (RecordLocked; CouldNotOpen while opening). Applies to databases opened later.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    // A bulk change that must land whole (an intake replacing a table): BEGIN
    // IMMEDIATE now, COMMIT on commit(), ROLLBACK when left without commit().
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        Database& db_;
        bool open_ = true;
    };

    // One column as PRAGMA table_info declares it.
    struct Column {
        QString name;
        QString type;          // as declared: "VARCHAR(12)", "INTEGER", "SINGLE", "DATETIME", "YESNO", ...
        int width = 0;         // a Text(n) column's n, else 0
        bool notNull = false;
        bool primaryKey = false;
        QVariant defaultValue; // the declared default when it is a plain literal
        bool isSingle() const; // declared SINGLE or FLOAT: REAL holding a float32 value
        bool isYesNo() const;  // declared YESNO, BIT, BOOL or BOOLEAN
        bool isNumber() const; // a Number field (whole or not) of any width
        bool isWholeNumber() const;
        bool isDate() const;   // declared DATETIME, DATE or TIMESTAMP
    };
    // Columns in their stored order; raises TableNotFound when the table is absent.
    QList<Column> columns(const QString& table) const;

    // A bound value in its stored form (see above).
    static QVariant toStorage(const QVariant& value);
    // A value as column stores it: toStorage, then a Single rounded through float,
    // a Yes/No made -1/0; a text longer than a Text(n) width raises FieldTooSmall.
    static QVariant storageValue(const Column& column, const QVariant& value);

    // The SQLite connection below Qt's (for the data layer's own statements).
    sqlite3* handle() const;
    // Rows changed through this connection so far (cache invalidation).
    qint64 totalChanges() const;
    qint64 lastInsertRowId() const;

private:
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
};

using DatabasePtr = std::shared_ptr<Database>;

} // namespace qv
